// Haptics: taps at the three amplitudes, the notification patterns, and the profile's setting
// read at every call.
#include "shell/haptics.h"

#include <gtest/gtest.h>

#include "core/user_manager.h"
#include "platform/device/vibration.h"
#include "test_support/engine_fixture.h"

using engine::Vibration;

namespace {
// The tests call Haptics and then read back what Vibration recorded. The device itself is switched
// off in SetUp, and the record and its count are still kept.
class HapticsTest : public EngineFixture {
  protected:
    Haptics* h = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        Vibration::SetDeviceEnabled(false);
        UserManager::Inst()->OnLoad();  // vibration allowed by default
        h = Haptics::Inst();
        Frame();
    }
    // Turns the record into short strings so that a whole sequence compares at once. A 10 ms tap
    // at amplitude 50 becomes "10ms@50", and the pattern {50, 10, 30} becomes "pattern 50 10 30".
    static std::vector<std::string> played() {
        std::vector<std::string> out;
        for (const auto& r : Vibration::Recent()) {
            if (!r.isPattern) {
                out.push_back(std::to_string(r.milliseconds) + "ms@" + std::to_string(r.amplitude));
                continue;
            }
            std::string p = "pattern";
            for (int64_t d : r.pattern) p += " " + std::to_string(d);
            out.push_back(p);
        }
        return out;
    }
};
}  // namespace

TEST_F(HapticsTest, ImpactsTapForTenMillisecondsAtTheirStrength) {
    h->Impact(0);
    h->Impact(1);
    h->Impact(2);
    h->OnDrag();
    // The fourth entry comes from OnDrag, which gives the same tap as Impact(0).
    EXPECT_EQ(played(), (std::vector<std::string>{"10ms@30", "10ms@50", "10ms@70", "10ms@30"}));
    EXPECT_THROW(h->Impact(3), std::out_of_range);
    EXPECT_THROW(h->Impact(-1), std::out_of_range);
    // Still 4 after the two throwing calls: a strength outside 0 to 2 plays nothing.
    EXPECT_EQ(Vibration::Count(), 4);
    EXPECT_TRUE(h->isAndroid());
}

TEST_F(HapticsTest, TwoLikesCountedApartGiveTwoSeparateTaps) {
    h->Impact(1);
    Advance(0.3);
    h->Impact(1);
    ASSERT_EQ(Vibration::Recent().size(), 2u);
    EXPECT_EQ(played(), (std::vector<std::string>{"10ms@50", "10ms@50"}));
    // Time moves in whole frames, so the gap may miss 0.3 s by about one of them.
    EXPECT_NEAR(Vibration::Recent()[1].time - Vibration::Recent()[0].time, 0.3, 0.02);
}

TEST_F(HapticsTest, NotificationsPlayTheirPatternAndAnUnknownTypeReplaysTheLast) {
    h->Notification(7);  // nothing set yet: nothing to play
    EXPECT_FALSE(h->pattern);
    EXPECT_EQ(Vibration::Count(), 0);
    h->Notification(0);
    h->Notification(1);
    h->Notification(2);
    // Type 5 has no pattern of its own, so the {50, 10, 30} left by type 2 plays a second time.
    h->Notification(5);
    EXPECT_EQ(played(), (std::vector<std::string>{"pattern 50 50", "pattern 30 30",
                                                  "pattern 50 10 30", "pattern 50 10 30"}));
}

TEST_F(HapticsTest, WithTheSettingOffNothingVibratesButThePatternStillChanges) {
    UserManager::Inst()->AvailableHaptic(false);
    h->Impact(1);
    h->OnDrag();
    h->Notification(2);
    EXPECT_EQ(Vibration::Count(), 0);
    ASSERT_TRUE(h->pattern);
    // The pattern is stored even though playing is suppressed, so a later unknown type would
    // replay this one.
    EXPECT_EQ(*h->pattern, (std::vector<int64_t>{50, 10, 30}));
    UserManager::Inst()->AvailableHaptic(true);  // read again at the next call
    h->Impact(0);
    // One, not four: the calls made while the setting was off are dropped, not saved up.
    EXPECT_EQ(Vibration::Count(), 1);
}
