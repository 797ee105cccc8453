// RewardedAdManager: initialise and load before the first frame, show with a callback, the
// completion states, reloads after failures, and every log line of its listener.
#include "services/rewarded_ad_manager.h"

#include <gtest/gtest.h>

#include "platform/device/log.h"
#include "platform/services/ad_screen.h"
#include "platform/services/ad_services.h"
#include "services/ad_trace.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Follows the game's rewarded ad manager from its creation through loading, showing and ending an
// ad, mostly by its log lines. No frame runs in SetUp, so Inst is called before the first one, as
// at the start of the game. The manager is itself the listener of the ad service: answers reach it
// on later frames and set isAdsLoaded, which ShowRewarded relies on. Tests past the first load
// call start, which also empties the log and the trace, so that later counts begin at zero.
class RewardedAdManagerTest : public EngineFixture {
  protected:
    RewardedAdManager* m = nullptr;
    std::vector<bool> rewards;
    // Keeps the argument of each call. A finished ad and a show with nothing loaded both pass
    // false, so the number of entries matters as much as their value.
    RewardedAdManager::funcReward onReward() {
        return [this](bool error) { rewards.push_back(error); };
    }
    // Starts the manager and lets its first ad load.
    void start() {
        m = RewardedAdManager::Inst();
        Advance(1.0);
        Log::ClearRecent();
        Trace::ClearCaptured();
    }
    static int loads() {
        int n = 0;
        // Matches the start of the entry including the @, so "loaded@" and "load failed@" are not
        // counted as requests.
        for (const std::string& e : AdEvents("rewarded")) n += e.rfind("load@", 0) == 0 ? 1 : 0;
        return n;
    }
};
}  // namespace

TEST_F(RewardedAdManagerTest, InitialisesBeforeTheFirstFrameAndLoadsItsPlacement) {
    m = RewardedAdManager::Inst();
    EXPECT_EQ(m->_gameId, "0000000");  // from config/services.json
    EXPECT_EQ(m->_adUnitId, "Rewarded_Android");
    EXPECT_FALSE(m->_testMode);
    // Inst returns before anything is traced for the service; the entries appear once frames run.
    EXPECT_TRUE(AdEvents("rewarded").empty());
    Advance(1.0);
    EXPECT_EQ(Log::Recent(), (std::vector<std::string>{"Rewarded ads initialization complete.",
                                                       "Loading Ad: Rewarded_Android",
                                                       "Ad Loaded: Rewarded_Android"}));
    EXPECT_TRUE(m->isAdsLoaded);
    // The first entry is the initialisation because nothing was traced before it.
    const auto& init = Trace::Captured()[0];
    EXPECT_EQ(init["gameId"], "0000000");
    EXPECT_EQ(init["perPlacementLoad"], true);
}

TEST_F(RewardedAdManagerTest, ShowBeforeAnyAdLoadedCallsBackAtOnce) {
    m = RewardedAdManager::Inst();
    m->ShowRewarded(onReward());
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_FALSE(AdScreen::FullScreen());
    m->ShowRewarded(nullptr);  // no callback: nothing to call
}

TEST_F(RewardedAdManagerTest, ACompletedAdRewardsOnceAndLoadsTheNext) {
    start();
    m->ShowRewarded(onReward());
    // Cleared by the show itself, before the ad has ended, so a second show cannot count on the
    // same ad.
    EXPECT_FALSE(m->isAdsLoaded);
    ASSERT_TRUE(AdScreen::FullScreen());
    Frame();
    AdScreen::Close();  // watched to the end
    Frame();
    EXPECT_EQ(rewards, std::vector<bool>{false});
    // The first word says whether the placement is the manager's own, the second whether the ad
    // was COMPLETED. Both must be true for the reward and the reload.
    EXPECT_EQ(Log::Recent(), (std::vector<std::string>{"True && True", "Rewarded ad completed"}));
    // The load made in start was cleared from the trace, so this one is the reload asked on
    // completion.
    EXPECT_EQ(loads(), 1);
    Advance(1.0);
    EXPECT_TRUE(m->isAdsLoaded);
}

TEST_F(RewardedAdManagerTest, ASkippedOrUnknownEndNeitherRewardsNorReloads) {
    struct Case {
        bool (*end)();
        const char* line;
    } cases[] = {{&AdScreen::Skip, "True && False"}, {&AdScreen::Interrupt, "True && False"}};
    start();
    for (const Case& c : cases) {
        // An ad that did not complete is not followed by a reload, so each round has to load its
        // own. The flag is lowered first so that it is the load's answer that raises it.
        m->isAdsLoaded = false;
        RewardedAds::Load(m->_adUnitId, m);
        Advance(1.0);
        Log::ClearRecent();
        // Emptied after the round's own load, so that a load found below could come only from the
        // manager.
        Trace::ClearCaptured();
        m->ShowRewarded(onReward());
        Frame();
        c.end();
        // A full second, longer than a load takes, so that a reload would have shown up in the
        // flag as well.
        Advance(1.0);
        ASSERT_FALSE(Log::Recent().empty());
        EXPECT_EQ(Log::Recent().back(), c.line);
        EXPECT_TRUE(rewards.empty());
        EXPECT_EQ(loads(), 0);
        EXPECT_FALSE(m->isAdsLoaded);
    }
    m->ShowRewarded(onReward());  // nothing loaded: called back at once
    EXPECT_EQ(rewards, std::vector<bool>{false});
}

TEST_F(RewardedAdManagerTest, OtherPlacementsAreLoggedButNotTaken) {
    start();
    m->isAdsLoaded = false;
    // The listener is called directly here. The line is logged, but the flag stays down for a name
    // that differs in its capitals.
    m->OnAdLoaded("rewarded_android");  // the comparison is exact
    // Completed, but for another placement: the log shows False && True, and neither a reward nor
    // the "Rewarded ad completed" line follows.
    m->OnShowComplete("Interstitial_Android", RewardedCompletionState::COMPLETED);
    EXPECT_FALSE(m->isAdsLoaded);
    EXPECT_EQ(Log::Recent(),
              (std::vector<std::string>{"Ad Loaded: rewarded_android", "False && True"}));
    EXPECT_TRUE(rewards.empty());
}

TEST_F(RewardedAdManagerTest, FailuresAreLoggedAndReloadedAtOnce) {
    AdServices::SetOffline(true);
    m = RewardedAdManager::Inst();
    // Offline: every load fails after 0.5 s and is asked again, each on a frame of its own.
    Advance(2.6);
    ASSERT_EQ(Log::Recent().size(), 3u);  // the failure line repeats, folded
    EXPECT_EQ(
        Log::Recent()[2],
        "Error loading Ad Unit Rewarded_Android: INTERNAL_ERROR - no connection to the ad network");
    int failures = 0;
    for (const std::string& e : AdEvents("rewarded"))
        failures += e.rfind("load failed@", 0) == 0 ? 1 : 0;
    // 2.6 s is 156 frames. Five waits of 30 frames take 150, which leaves a few for initialising
    // and is too little for a sixth.
    EXPECT_EQ(failures, 5);
    EXPECT_EQ(loads(), failures + 1);  // each failure asked once more

    AdServices::SetOffline(false);
    Advance(1.0);
    ASSERT_TRUE(m->isAdsLoaded);
    Log::ClearRecent();
    // These two are called directly, as the simulated service is not made to fail this way here.
    // The text has the error's name and the message.
    m->OnShowFailure("Rewarded_Android", RewardedShowError::VIDEO_PLAYER_ERROR, "broken");
    m->OnInitializationFailed(RewardedInitError::INVALID_ARGUMENT, "bad id");
    EXPECT_EQ(Log::Recent(),
              (std::vector<std::string>{
                  "Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR - broken",
                  "Rewarded ads initialization failed: INVALID_ARGUMENT - bad id"}));
}
