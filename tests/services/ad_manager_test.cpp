// AdManager: start-up unless ads are removed, banner and interstitial requests, the ad
// interval, reload after close, and the log line of every service event.
#include "services/ad_manager.h"

#include <gtest/gtest.h>

#include "core/user_manager.h"
#include "platform/device/log.h"
#include "platform/services/ad_screen.h"
#include "platform/services/ad_services.h"
#include "platform/services/mobile_ads.h"
#include "services/ad_trace.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Steps AdManager through game time and checks it by its own fields, by AdScreen, by the captured
// trace and by the log. SetUp loads the user data before any test creates the manager, since
// whether ads were removed decides if the service starts at all. Tests of the start-up itself
// create the manager directly and set their switches around that call. The others use start(),
// which also empties the log, so that adLog() then holds only what the test caused.
class AdManagerTest : public EngineFixture {
  protected:
    AdManager* ads = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        UserManager::Inst()->OnLoad();
    }
    // Starts the manager and lets the service come up and both ads load.
    void start() {
        ads = AdManager::Inst();
        // Long enough for the initialisation and for the loads, which take 0.75 s by default.
        Advance(1.5);
        Log::ClearRecent();
    }
    // Keeps only the ad lines, so that whole lists can be compared without other engine messages
    // getting in. "Initialization complete" must be the entire line, while the other two texts may
    // stand anywhere in it.
    static std::vector<std::string> adLog() {
        std::vector<std::string> out;
        for (const std::string& l : Log::Recent())
            if (l.find("event received") != std::string::npos || l == "Initialization complete" ||
                l.find("ad service") != std::string::npos)
                out.push_back(l);
        return out;
    }
    // Backdates the last show instead of running the clock. The value is rounded to whole
    // microseconds, so 30.001 becomes 30,001,000, exactly 1 ms past the limit.
    void setShowedAgo(double seconds) {
        ads->showedTime = WallClock::Now() - std::chrono::microseconds(std::llround(seconds * 1e6));
    }
};
}  // namespace

TEST_F(AdManagerTest, StartsTheServiceThenShowsTheBannerAndLoadsAnInterstitial) {
    ads = AdManager::Inst();
    EXPECT_EQ(ads->banner_aOS, "test-banner-android-0000");  // from config/services.json
    Frame();  // first frame: configure and initialise
    EXPECT_TRUE(MobileAds::iOSAppPauseOnBackground());
    const RequestConfiguration& c = MobileAds::GetRequestConfiguration();
    EXPECT_EQ(c.tagForChildDirectedTreatment, TagForChildDirectedTreatment::Unspecified);
    EXPECT_EQ(c.testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", "TEST-DEVICE-0000-A", "TEST-DEVICE-0000-B"}));
    // The first frame only starts the service; the banner view appears in a later frame.
    EXPECT_FALSE(ads->bannerView);
    Advance(1.5);
    EXPECT_EQ(adLog(),
              (std::vector<std::string>{"Starting the mobile ad service", "Initialization complete",
                                        "OnBannerLoadedEvent event received",
                                        "HandleInterstitialLoaded event received"}));
    ASSERT_TRUE(ads->bannerView);
    EXPECT_EQ(ads->bannerView->position(), AdPosition::Bottom);
    ASSERT_TRUE(AdScreen::Banner());
    EXPECT_EQ(AdScreen::Banner()->unitId, "test-banner-android-0000");
    ASSERT_TRUE(ads->interstitialAd);
    EXPECT_TRUE(ads->interstitialAd->IsLoaded());
    EXPECT_EQ(ads->adUnitId, "test-interstitial-android-0000");
    // Every request asks for non-personalised ads with the keyword.
    int requests = 0;
    for (const auto& e : Trace::Captured())
        if (e["e"] == "ad" && e["event"] == "load") {
            ++requests;
            EXPECT_EQ(e["keywords"], nlohmann::ordered_json({"Planets"}));
            EXPECT_EQ(e["extras"], nlohmann::ordered_json({{"npa", "1"}}));
        }
    // One banner and one interstitial. Without this count the loop above would also pass when no
    // request was traced.
    EXPECT_EQ(requests, 2);
}

TEST_F(AdManagerTest, WithAdsRemovedTheServiceIsNeverTouched) {
    // Must come before the manager is created, because start-up depends on it.
    UserManager::Inst()->RemoveAds(true);
    ads = AdManager::Inst();
    Advance(2.0);
    EXPECT_TRUE(AdEvents("mobile ads").empty());
    EXPECT_TRUE(AdEvents("banner").empty());
    EXPECT_FALSE(ads->bannerView);
    EXPECT_FALSE(ads->interstitialAd);
    ads->ShowInterstitial();  // nothing to show, nothing happens
    EXPECT_FALSE(AdScreen::FullScreen());
    EXPECT_TRUE(adLog().empty());
}

TEST_F(AdManagerTest, TheAdIntervalIsStrictlyMoreThanThirtySeconds) {
    start();
    ads->ShowInterstitial();  // the interval starts when the ads are requested
    EXPECT_FALSE(AdScreen::FullScreen());
    // Exactly 30 s is still too early. The check can be this sharp because the test's wall clock
    // does not move between setting the time and asking.
    setShowedAgo(30.0);
    EXPECT_FALSE(ads->isAdsTime());
    setShowedAgo(30.001);
    EXPECT_TRUE(ads->isAdsTime());
}

TEST_F(AdManagerTest, ShowingOnceAnIntervalAndReloadingAfterClose) {
    start();
    Advance(30.1);
    // Keeps hold of the ad about to be shown, so that after the close it can be checked as
    // destroyed and told apart from its replacement.
    auto shown = ads->interstitialAd;
    ads->ShowInterstitial();
    ASSERT_TRUE(AdScreen::FullScreen());
    auto showedAt = ads->showedTime;
    EXPECT_EQ(showedAt, WallClock::Now());
    Advance(2.0);
    AdScreen::Close();
    // The log and the replacement are checked only after a frame has followed the close.
    Frame();
    EXPECT_EQ(adLog(), (std::vector<std::string>{"HandleInterstitialOpened event received",
                                                 "HandleInterstitialClosed event received"}));
    EXPECT_TRUE(shown->IsDestroyed());
    ASSERT_TRUE(ads->interstitialAd);
    EXPECT_NE(ads->interstitialAd, shown);  // a new one, loading at once
    EXPECT_EQ(ads->showedTime, showedAt);   // the show, not the close
    // Enough for the new ad to load in 0.75 s, but only about 3 s since the show, far short of the
    // interval.
    Advance(1.0);
    EXPECT_TRUE(ads->interstitialAd->IsLoaded());
    ads->ShowInterstitial();  // loaded, but the interval has not passed again
    EXPECT_FALSE(AdScreen::FullScreen());
}

TEST_F(AdManagerTest, WithShowAdsOffNoInterstitialIsShownButBannersLoad) {
    ads = AdManager::Inst();
    ads->isShowAds = false;
    // More than 30 s have passed and the ad has had time to load, so only isShowAds can be holding
    // the interstitial back.
    Advance(32.0);
    ads->ShowInterstitial();
    EXPECT_FALSE(AdScreen::FullScreen());
    EXPECT_TRUE(AdScreen::Banner());
}

TEST_F(AdManagerTest, FailuresAreLoggedWithTheServiceMessageAndNotRetried) {
    // Set before the manager exists, so the very first loads fail. Initialisation still completes,
    // as the log below shows.
    AdServices::SetOffline(true);
    ads = AdManager::Inst();
    // A failure is answered after 0.5 s by default, so a retry within these 5 s would add further
    // lines to the log.
    Advance(5.0);
    EXPECT_EQ(
        adLog(),
        (std::vector<std::string>{
            "Starting the mobile ad service", "Initialization complete",
            "OnBannerFailedToLoadEvent event received with message: Network error: no connection",
            "HandleInterstitialFailedToLoad event received with message: Network error: no "
            "connection"}));
    // A null error is accepted and leaves the message empty, so the logged line ends in the space
    // after the colon.
    ads->HandleInterstitialFailedToLoad(nullptr);  // an event without an error
    EXPECT_EQ(Log::Recent().back(), "HandleInterstitialFailedToLoad event received with message: ");
}

TEST_F(AdManagerTest, BannerClickAndDestroy) {
    start();
    AdScreen::ClickBanner();
    Frame();
    AdScreen::Close();
    Frame();
    EXPECT_EQ(adLog(), (std::vector<std::string>{"OnBannerOpeningEvent event received",
                                                 "OnBannerClosedEvent event received"}));
    ads->DestroyBannerAd();
    // No frame is run in between: the banner has to leave the screen during the call itself.
    EXPECT_FALSE(AdScreen::Banner());
    EXPECT_FALSE(ads->bannerView);
    ads->DestroyBannerAd();  // none left: harmless
    ads->RequestBannerAd();  // a new one
    Advance(1.0);
    EXPECT_TRUE(AdScreen::Banner());
}
