// The rewarded video service: initialisation, loads and shows answered on later frames
// through the listeners, the three completion states, and offline failures.
#include "platform/services/rewarded_ads.h"

#include <gtest/gtest.h>

#include "platform/services/ad_screen.h"
#include "platform/services/ad_services.h"
#include "platform/time/clock.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Writes each callback as "what placement/argument@frame".
class Listener : public RewardedInitListener,
                 public RewardedLoadListener,
                 public RewardedShowListener {
  public:
    // In order of arrival, across all three listener interfaces, so one comparison checks both the
    // order and the frames.
    std::vector<std::string> got;
    // Empty unless a test sets it; lets a test act from inside the failure callback.
    std::function<void(const std::string&)> onLoadFailed;

    // Stamps the frame on which the callback runs, not the one on which the request was made.
    void put(std::string what) { got.push_back(what + "@" + std::to_string(Time::frameCount())); }
    void OnInitializationComplete() override { put("init"); }
    void OnInitializationFailed(RewardedInitError e, const std::string& m) override {
        put(std::string("init failed ") + Name(e) + " " + m);
    }
    void OnAdLoaded(const std::string& p) override { put("loaded " + p); }
    // The message is left out of the record here and in the show failure; the initialisation
    // failure keeps it.
    void OnAdFailedToLoad(const std::string& p, RewardedLoadError e, const std::string&) override {
        put("load failed " + p + " " + Name(e));
        if (onLoadFailed) onLoadFailed(p);
    }
    void OnShowFailure(const std::string& p, RewardedShowError e, const std::string&) override {
        put("show failed " + p + " " + Name(e));
    }
    void OnShowStart(const std::string& p) override { put("start " + p); }
    void OnShowClick(const std::string& p) override { put("click " + p); }
    void OnShowComplete(const std::string& p, RewardedCompletionState s) override {
        put("complete " + p + " " + Name(s));
    }
};

// One listener serves initialisation, loads and shows. SetUp runs frame 0, so a request made first
// in a test has its earliest answer at frame 1.
class RewardedAdsTest : public EngineFixture {
  protected:
    Listener l;
    void SetUp() override {
        EngineFixture::SetUp();
        Frame();  // frame 0
    }
    // Takes 61 frames: one for the initialisation and 60 for the load. Called at frame 0 it ends
    // at frame 61, with the placement loaded and the record empty.
    void initAndLoad() {
        RewardedAds::Initialize("game-1", true, true, &l);
        // The load has to wait for this frame, since the service is initialised only after the
        // answer has come.
        Frame();
        RewardedAds::Load("Rewarded_Android", &l);
        Advance(1.0);
        l.got.clear();
    }
};
}  // namespace

TEST_F(RewardedAdsTest, InitialisesThenLoadsAfterADelay) {
    RewardedAds::Initialize("game-1", true, true, &l);
    EXPECT_TRUE(l.got.empty());  // never inside the call
    Frame();
    EXPECT_TRUE(RewardedAds::IsInitialized());
    // Asked at frame 1, not 0, which shifts the answer from 45 to 46.
    RewardedAds::Load("Rewarded_Android", &l);
    Advance(1.0);
    // 0.75 s after frame 1 is frame 46.
    EXPECT_EQ(l.got, (std::vector<std::string>{"init@1", "loaded Rewarded_Android@46"}));
    EXPECT_TRUE(RewardedAds::IsLoaded("Rewarded_Android"));
    EXPECT_FALSE(RewardedAds::IsLoaded("Other"));
}

TEST_F(RewardedAdsTest, EachWayOfEndingGivesItsCompletionState) {
    // Pairs a way of ending the ad with the state the listener should be given.
    struct Case {
        bool (*act)();
        const char* state;
    } cases[] = {{&AdScreen::Close, "COMPLETED"},
                 {&AdScreen::Skip, "SKIPPED"},
                 {&AdScreen::Interrupt, "UNKNOWN"}};
    initAndLoad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The show in the round before used its ad up, so each round loads again; the clear that
        // follows drops the loaded entry.
        RewardedAds::Load("Rewarded_Android", &l);
        Advance(1.0);
        l.got.clear();
        RewardedAds::Show("Rewarded_Android", &l);
        EXPECT_FALSE(RewardedAds::IsLoaded("Rewarded_Android"));  // used up
        auto full = AdScreen::FullScreen();
        ASSERT_TRUE(full);
        EXPECT_EQ(full->kind, "rewarded");
        EXPECT_TRUE(full->canSkip);
        // Delivers the start before the ad is ended, so the two entries come from different
        // frames.
        Frame();
        ASSERT_TRUE(c.act());
        EXPECT_FALSE(AdScreen::FullScreen());
        // Read before the next frame runs. The rounds end at different frames, so the expected
        // number is worked out from here.
        int64_t ended = Time::frameCount();
        Frame();
        ASSERT_EQ(l.got.size(), 2u);
        // 22 is the length of "start Rewarded_Android"; the cut removes the frame number, which
        // differs from round to round.
        EXPECT_EQ(l.got[0].substr(0, 22), "start Rewarded_Android");
        EXPECT_EQ(l.got[1], "complete Rewarded_Android " + std::string(c.state) + "@" +
                                std::to_string(ended + 1));
    }
}

TEST_F(RewardedAdsTest, ShowFailuresArriveOnALaterFrame) {
    RewardedAds::Show("Rewarded_Android", &l);  // not initialised
    Frame();
    EXPECT_EQ(l.got, (std::vector<std::string>{"show failed Rewarded_Android NOT_INITIALIZED@1"}));
    // Begins at frame 1 and ends at frame 62, so the three shows below are answered at frame 63.
    // It also clears the failure just checked.
    initAndLoad();
    RewardedAds::Show("Other", &l);  // nothing loaded for it
    RewardedAds::Show("Rewarded_Android", &l);
    // The show above took the ad when it was called, not when its start was delivered, so this one
    // already finds nothing. The three answers share a frame and keep the order of the calls.
    RewardedAds::Show("Rewarded_Android", &l);  // used up by the show before
    EXPECT_TRUE(l.got.empty());
    Frame();
    EXPECT_EQ(l.got, (std::vector<std::string>{"show failed Other NOT_READY@63",
                                               "start Rewarded_Android@63",
                                               "show failed Rewarded_Android NOT_READY@63"}));
}

TEST_F(RewardedAdsTest, OfflineEveryLoadFailsAndAReloadOnFailureNeverRecurses) {
    AdServices::SetOffline(true);
    RewardedAds::Initialize("game-1", false, true, &l);
    Frame();
    int loads = 0;
    l.onLoadFailed = [&](const std::string& p) {
        ++loads;
        // Asks again from inside the failure callback. If a load could fail within the call, this
        // would nest without end; as the failure waits for a later frame, the callback returns
        // first.
        RewardedAds::Load(p, &l);  // at once, as the game's manager does
    };
    RewardedAds::Load("Rewarded_Android", &l);
    Advance(2.0);
    // One failure per failure delay (0.5 s), each on its own frame.
    EXPECT_EQ(loads, 4);
    // The first load is asked at frame 1 and each failure takes 30 frames: 31, 61, 91 and 121, the
    // last frame that Advance runs.
    EXPECT_EQ(l.got.back(), "load failed Rewarded_Android INTERNAL_ERROR@121");
    EXPECT_FALSE(RewardedAds::IsLoaded("Rewarded_Android"));
}

TEST_F(RewardedAdsTest, InitialisationFailures) {
    RewardedAds::Initialize("", false, true, &l);
    Frame();
    EXPECT_EQ(l.got.back(), "init failed INVALID_ARGUMENT the game id is empty@1");
    // After a failed initialisation a load is answered on the next frame, without the usual delay.
    RewardedAds::Load("Rewarded_Android", &l);
    Frame();
    EXPECT_EQ(l.got.back(), "load failed Rewarded_Android INITIALIZE_FAILED@2");
    // Has to come before the call it affects; the game id below is valid, so the failure is due to
    // this alone.
    RewardedAds::FailNextInitialize(RewardedInitError::AD_BLOCKER_DETECTED, "blocked");
    RewardedAds::Initialize("game-1", false, true, &l);
    Frame();
    EXPECT_EQ(l.got.back(), "init failed AD_BLOCKER_DETECTED blocked@3");
    EXPECT_FALSE(RewardedAds::IsInitialized());
}

TEST_F(RewardedAdsTest, EventsForAListenerThatIsGoneAreDropped) {
    auto gone = std::make_unique<Listener>();
    // The service is handed a plain pointer and does not own the listener, which is freed before
    // the answer is due.
    RewardedAds::Initialize("game-1", false, true, gone.get());
    gone.reset();
    Frame();  // would reach freed memory if delivered
    // The initialisation itself goes through; just its callback is lost.
    EXPECT_TRUE(RewardedAds::IsInitialized());
}
