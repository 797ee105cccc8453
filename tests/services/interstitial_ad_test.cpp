// Interstitial ads: loaded ahead, shown once full screen until closed, events on later
// frames, and the destroy-and-reload a closed handler does.
#include "platform/services/interstitial_ad.h"

#include <gtest/gtest.h>

#include "platform/device/log.h"
#include "platform/services/ad_screen.h"
#include "platform/services/ad_services.h"
#include "platform/services/rewarded_ads.h"
#include "platform/time/clock.h"
#include "services/ad_trace.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Takes interstitial ads through load, show and close on simulated frames, recording each event
// with its frame. SetUp runs one frame and makes the ad, so a load asked first in a test is
// answered at frame 45. The order that matters is load, wait, show, close: a show uses the loaded
// ad up, and AdScreen changes inside the call while the ad's events follow on the next frame. All
// ads made here write into one list, so a test with two ads sees the events of both.
class InterstitialAdTest : public EngineFixture {
  protected:
    std::shared_ptr<InterstitialAd> ad;
    std::vector<std::string> events;

    void SetUp() override {
        EngineFixture::SetUp();
        Frame();
        ad = make("unit-inter");
    }
    // Used for replacements as well as the first ad, so that a new one is recorded like the old
    // one. The handlers refer to the fixture only, and the returned pointer is what keeps the ad.
    std::shared_ptr<InterstitialAd> make(const std::string& unit) {
        auto a = InterstitialAd::Create(unit);
        auto frame = [] { return "@" + std::to_string(Time::frameCount()); };
        a->OnAdLoaded.Subscribe([=, this] { events.push_back("loaded" + frame()); });
        a->OnAdFailedToLoad.Subscribe([=, this](const AdError& e) {
            events.push_back("failed " + e.GetMessage() + frame());
        });
        a->OnAdOpening.Subscribe([=, this] { events.push_back("opening" + frame()); });
        a->OnAdClosed.Subscribe([=, this] { events.push_back("closed" + frame()); });
        return a;
    }
    // Leaves the clock at frame 60 when called first in a test, with the ad loaded and the list
    // empty. That is why the events of a show made right afterwards carry frame 61.
    void loadNow() {
        ad->LoadAd(AdRequest().AddKeyword("Planets"));
        Advance(1.0);
        events.clear();
    }
};
}  // namespace

TEST_F(InterstitialAdTest, ShowOpensItFullScreenUntilClosed) {
    ad->LoadAd(AdRequest());
    EXPECT_FALSE(ad->IsLoaded());
    Advance(1.0);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"loaded@45"});

    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());  // used up
    EXPECT_TRUE(ad->IsShowing());
    auto full = AdScreen::FullScreen();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->kind, "interstitial");
    EXPECT_EQ(full->unitId, "unit-inter");
    EXPECT_FALSE(full->canSkip);
    // 300 frames, from 60 to 360, which puts the closed event at frame 361.
    Advance(5.0);  // it stays until the player closes it
    EXPECT_TRUE(AdScreen::FullScreen());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded@45", "opening@61"}));

    EXPECT_TRUE(AdScreen::Close());
    EXPECT_FALSE(AdScreen::FullScreen());
    EXPECT_FALSE(ad->IsShowing());
    EXPECT_EQ(events.size(), 2u);  // closed comes on the next frame
    Frame();
    EXPECT_EQ(events.back(), "closed@361");
    EXPECT_FALSE(AdScreen::Close());  // nothing left to close
}

TEST_F(InterstitialAdTest, ShowWithoutALoadedAdShowsNothing) {
    ad->Show();
    EXPECT_FALSE(AdScreen::FullScreen());
    EXPECT_EQ(Log::Recent().back(), "interstitial unit-inter: not shown, no ad is loaded");
    loadNow();
    ad->Show();
    AdScreen::Close();
    ad->Show();  // the shown ad was used up
    EXPECT_FALSE(AdScreen::FullScreen());
}

TEST_F(InterstitialAdTest, OnlyOneFullScreenAdAtATime) {
    loadNow();
    auto other = make("unit-other");
    other->LoadAd(AdRequest());
    Advance(1.0);
    ad->Show();
    // Refused while unit-inter holds the screen. The refusal must not use up the other ad, which
    // is still loaded afterwards and could be shown later.
    other->Show();
    EXPECT_EQ(AdScreen::FullScreen()->unitId, "unit-inter");
    EXPECT_TRUE(other->IsLoaded());
    EXPECT_NE(Log::Recent().back().find("another full-screen ad is open"), std::string::npos);
}

TEST_F(InterstitialAdTest, AClosedHandlerCanDestroyItAndLoadTheNext) {
    // What the game does on close: destroy the ad and create and load a new one.
    ad->OnAdClosed.Subscribe([this] {
        // Runs after the recording handler that make added, so closed@62 is written first. The
        // assignment below lets go of the old ad while its own event is still being handled.
        ad->Destroy();
        // The replacement gets the recording handlers but not this one, so closing it would not
        // start another round.
        ad = make("unit-inter");
        ad->LoadAd(AdRequest());
    });
    loadNow();
    ad->Show();
    Frame();
    AdScreen::Close();
    Frame();  // frame 62: closed; the new ad's load is asked now
    EXPECT_FALSE(ad->IsLoaded());
    Advance(1.0);
    EXPECT_TRUE(ad->IsLoaded());
    // The new load was asked at frame 62, so it is answered at 62 + 45 = 107.
    EXPECT_EQ(events, (std::vector<std::string>{"opening@61", "closed@62", "loaded@107"}));
}

TEST_F(InterstitialAdTest, DestroyWhileShownRemovesItWithoutEvents) {
    loadNow();
    ad->Show();
    ad->Destroy();
    EXPECT_FALSE(AdScreen::FullScreen());
    Frames(3);
    EXPECT_TRUE(events.empty());  // not even the opening that was on its way
    // A destroyed ad gives no answer to a load, neither loaded nor failed.
    ad->LoadAd(AdRequest());
    Advance(1.0);
    EXPECT_TRUE(events.empty());
}

TEST_F(InterstitialAdTest, OfflineLoadsFailAndNothingCanBeShown) {
    AdServices::SetOffline(true);
    ad->LoadAd(AdRequest());
    Advance(1.0);
    EXPECT_EQ(events, std::vector<std::string>{"failed Network error: no connection@30"});
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(AdScreen::FullScreen());
}

TEST_F(InterstitialAdTest, SkipOnAnInterstitialClosesIt) {
    loadNow();
    ad->Show();
    // Skip works here although an interstitial reports canSkip as false, and it ends the ad as a
    // close does.
    EXPECT_TRUE(AdScreen::Skip());
    Frame();
    // Show and Skip both happen at frame 60, so both events are waiting for frame 61 and must
    // arrive in the order they were caused. The screen's own trace is written at once and has
    // frame 60 for both.
    EXPECT_EQ(events, (std::vector<std::string>{"opening@61", "closed@61"}));
    EXPECT_EQ(AdEvents("screen"), (std::vector<std::string>{"open@60", "closed@60"}));
}
