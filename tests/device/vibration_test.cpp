// Vibration: requests reach the trace and the record, patterns pace by game time, and
// requests a phone would refuse are logged and dropped.
#include "platform/device/vibration.h"

#include <gtest/gtest.h>

#include "platform/device/log.h"
#include "platform/device/trace.h"
#include "test_support/engine_fixture.h"

using engine::Vibration;

namespace {
// Adds to the engine fixture a started frame loop and a view of the vibration events in the trace.
// The refusal and haptic fixtures below build on it.
class VibrationTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // One frame runs before the test body, so the first request is stamped with frame 0 and
        // later frame numbers follow from the time advanced.
        Frame();
    }
    // Picks the two vibration event kinds out of everything captured, in the order they were
    // traced. The lookup is on a const object, so each captured event must have an "e" key.
    std::vector<nlohmann::ordered_json> traced() const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& e : engine::Trace::Captured())
            if (e["e"] == "vibrate" || e["e"] == "pattern") out.push_back(e);
        return out;
    }
};
}  // namespace

TEST_F(VibrationTest, EachRequestIsTracedAndRecordedApart) {
    Vibration::Vibrate(10, 50);
    // At 60 frames a second 0.3 s is 18 frames, hence "f":18 in the next two events.
    Advance(0.3);
    Vibration::Vibrate(10, 50);
    Vibration::VibratePattern({50, 10, 30});
    auto t = traced();
    ASSERT_EQ(t.size(), 3u);
    // Compares just the keys named in the wanted JSON, so an event may carry others. A key missing
    // from the event reads as null and fails the comparison.
    auto expect = [&](size_t i, const char* json) {
        auto want = nlohmann::ordered_json::parse(json);
        for (auto& [k, v] : want.items()) EXPECT_EQ(t[i][k], v) << i << ": " << t[i].dump();
    };
    expect(0, R"({"f":0,"e":"vibrate","ms":10,"amplitude":50})");
    expect(1, R"({"f":18,"e":"vibrate","ms":10,"amplitude":50})");
    expect(2, R"({"f":18,"e":"pattern","pattern":[50,10,30]})");

    EXPECT_EQ(Vibration::Count(), 3);
    ASSERT_EQ(Vibration::Recent().size(), 3u);
    EXPECT_NEAR(Vibration::Recent()[1].time - Vibration::Recent()[0].time, 0.3, 1e-6);
    const Vibration::Request* last = Vibration::Last();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isPattern);
    EXPECT_EQ(last->pattern, (std::vector<int64_t>{50, 10, 30}));
}

struct Refused {
    const char* what;
    void (*call)();
};

// The parameter comes in through WithParamInterface because VibrationTest already brings the gtest
// base class.
class VibrationRefusedTest : public VibrationTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(VibrationRefusedTest, IsLoggedAndNotPlayed) {
    // Cleared first, so that the one line counted below can only come from the refused call.
    engine::Log::ClearRecent();
    GetParam().call();
    EXPECT_EQ(Vibration::Count(), 0);
    EXPECT_EQ(Vibration::Last(), nullptr);
    EXPECT_TRUE(traced().empty());
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_NE(engine::Log::Recent()[0].find("refused"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VibrationRefusedTest,
    ::testing::Values(Refused{"ZeroMs", [] { Vibration::Vibrate(0, 50); }},
                      Refused{"AmplitudeZero", [] { Vibration::Vibrate(10, 0); }},
                      Refused{"Amplitude256", [] { Vibration::Vibrate(10, 256); }},
                      Refused{"EmptyPattern", [] { Vibration::VibratePattern({}); }},
                      Refused{"NegativeDuration",
                              [] {
                                  Vibration::VibratePattern({50, -10});
                              }},
                      Refused{"Repeating",
                              [] {
                                  // The same durations without the second argument would be valid;
                                  // the repeat index 0 is what gets this refused.
                                  Vibration::VibratePattern({50, 10}, 0);
                              }}),
    [](const auto& info) { return std::string(info.param.what); });

// The accepted side of the amplitude range: 1 and 255 count as requests, where 0 and 256 are
// refused above.
TEST_F(VibrationTest, AmplitudeLimitsArePlayed) {
    Vibration::Vibrate(1, 1);
    Vibration::Vibrate(5000, 255);
    EXPECT_EQ(Vibration::Count(), 2);
}

TEST_F(VibrationTest, APatternVibratesInItsOddPlacesByGameTime) {
    // 100 ms pause, 200 ms on, 100 ms pause, 100 ms on.
    Vibration::VibratePattern({100, 200, 100, 100});
    struct Probe {
        double at;  // seconds after the request
        bool on;
    };
    double start = engine::Time::time();
    // The pattern is on from 0.1 to 0.3 s and from 0.4 to 0.5 s. Every probe stays at least 0.02 s
    // from a change, more than one frame of 1/60 s, so rounding to frames cannot flip a result.
    for (Probe p : {Probe{0.0, false}, Probe{0.05, false}, Probe{0.12, true}, Probe{0.25, true},
                    Probe{0.32, false}, Probe{0.45, true}, Probe{0.55, false}, Probe{2.0, false}}) {
        // Advances by what is left up to the probe's time, so frame rounding does not add up from
        // probe to probe.
        Advance(start + p.at - engine::Time::time());
        EXPECT_EQ(Vibration::IsVibrating(), p.on) << "at +" << p.at;
    }
}

TEST_F(VibrationTest, ANewRequestTakesOverFromARunningPattern) {
    // A pause of zero starts the vibration at once, and it would last a full second.
    Vibration::VibratePattern({0, 1000});
    Advance(0.1);
    EXPECT_TRUE(Vibration::IsVibrating());
    Vibration::Vibrate(10, 30);
    // By now the 10 ms request is over, while the pattern would have run until 1.0 s. Still
    // vibrating here would mean the pattern had not been replaced.
    Advance(0.05);
    EXPECT_FALSE(Vibration::IsVibrating());
    EXPECT_EQ(Vibration::Count(), 2);
}

namespace {
// A haptic device that writes down what it is asked to play, and whether it is open.
struct Rumble {
    double at;
    float strength;
    uint32_t ms;
};
// Kept outside the device, so the record can still be read after Vibration has destroyed it.
std::vector<Rumble> played;
// The first only grows, counting every device made; the second drops again when one is destroyed.
int opened = 0, openNow = 0;
class FakeHaptic : public engine::HapticDevice {
  public:
    FakeHaptic() { ++opened, ++openNow; }
    ~FakeHaptic() override { --openNow; }
    void Rumble(float strength, uint32_t ms) override {
        // Inside this class the name Rumble means the method, so the braces build the struct
        // without naming it.
        played.push_back({engine::Time::time(), strength, ms});
    }
};
std::unique_ptr<engine::HapticDevice> OpenFake() {
    return std::make_unique<FakeHaptic>();
}

class HapticVibrationTest : public VibrationTest {
  protected:
    void SetUp() override {
        VibrationTest::SetUp();
        played.clear();
        opened = openNow = 0;
        Vibration::SetHapticOpener(OpenFake);
    }
    void TearDown() override {
        // Taken out again so that later tests do not get the fake device.
        Vibration::SetHapticOpener(nullptr);
        VibrationTest::TearDown();
    }
};
}  // namespace

TEST_F(HapticVibrationTest, TheDeviceIsOpenedOnceAndPlaysEachVibrationPartWhenItIsDue) {
    EXPECT_FALSE(Vibration::HasDevice());  // looked for at the first request, not before
    const double start = engine::Time::time();
    Vibration::Vibrate(40, 51);
    // Requested at the same game time as the single vibration, which must therefore have reached
    // the device within its own call to be recorded first.
    Vibration::VibratePattern({100, 200, 100, 100});
    Advance(0.5);
    EXPECT_TRUE(Vibration::HasDevice());
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_NEAR(played[0].at - start, 0.0, 1e-6);
    // Amplitude is scaled by its maximum: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(played[0].strength, 0.2f);
    EXPECT_EQ(played[0].ms, 40u);
    // The pattern's two vibration parts, at full strength, each when its time comes.
    EXPECT_NEAR(played[1].at - start, 0.1, 1.0 / 60 + 1e-6);
    EXPECT_EQ(played[1].ms, 200u);
    // The second part is due after 100 + 200 + 100 ms. Parts start on a frame, so each may be up
    // to one frame off.
    EXPECT_NEAR(played[2].at - start, 0.4, 1.0 / 60 + 1e-6);
    EXPECT_EQ(played[2].ms, 100u);
    EXPECT_FLOAT_EQ(played[2].strength, 1.0f);
}

TEST_F(HapticVibrationTest, ResetAndSwitchingOffCloseTheDevice) {
    Vibration::Vibrate(10, 50);
    EXPECT_EQ(openNow, 1);
    Vibration::Reset();
    EXPECT_EQ(openNow, 0);
    Vibration::Vibrate(10, 50);  // looked for again after a reset
    EXPECT_EQ(opened, 2);
    Vibration::SetDeviceEnabled(false);
    EXPECT_EQ(openNow, 0);
    Vibration::Vibrate(10, 50);
    // Unchanged from before: while switched off, a request does not even try to open a device.
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(Vibration::HasDevice());
    // Switched back on so the setting does not carry over into later tests.
    Vibration::SetDeviceEnabled(true);
}
