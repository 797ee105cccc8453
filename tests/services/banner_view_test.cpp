// Banner ads: load answers on later frames, the strip shown until destroyed, the offline
// switch, replaced loads, and the page a click opens.
#include "platform/services/banner_view.h"

#include <gtest/gtest.h>

#include "platform/services/ad_screen.h"
#include "platform/services/ad_services.h"
#include "platform/time/clock.h"
#include "services/ad_trace.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Drives a banner through simulated frames and compares what it raises with exact frame numbers.
// SetUp runs one frame before creating the banner, so a load asked at the top of a test is asked
// at frame 0; a second is 60 frames. The handlers append each event and its frame to one shared
// list, which the tests read next to AdScreen, the record of what the player would see. Calls that
// start something are followed by Frame or Advance, as the answers come on later frames.
class BannerViewTest : public EngineFixture {
  protected:
    std::shared_ptr<BannerView> banner;
    std::vector<std::string> events;

    void SetUp() override {
        EngineFixture::SetUp();
        Frame();
        banner = BannerView::Create("unit-banner", AdSize::SmartBanner(), AdPosition::Bottom);
        subscribe(*banner);
    }
    // The handlers capture the fixture and not the banner, so they hold no pointer that would keep
    // it alive, and a second banner subscribed here writes into the same list.
    void subscribe(BannerView& b) {
        // Copied by value into each handler, since the handlers run long after this local is gone.
        // The frame number is read when the event arrives.
        auto frame = [] { return "@" + std::to_string(Time::frameCount()); };
        b.OnAdLoaded.Subscribe([=, this] { events.push_back("loaded" + frame()); });
        b.OnAdFailedToLoad.Subscribe([=, this](const AdError& e) {
            events.push_back("failed " + e.GetMessage() + frame());
        });
        b.OnAdOpening.Subscribe([=, this] { events.push_back("opening" + frame()); });
        b.OnAdClosed.Subscribe([=, this] { events.push_back("closed" + frame()); });
    }
    static AdRequest request() { return AdRequest().AddKeyword("Planets").AddExtra("npa", "1"); }
};
}  // namespace

TEST_F(BannerViewTest, LoadsAfterTheDelayAndShowsAtTheBottom) {
    banner->LoadAd(request());
    EXPECT_TRUE(events.empty());
    // 0.7 s is 42 frames, three short of the answer; the 0.1 s below adds 6 and passes frame 45.
    Advance(0.7);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(AdScreen::Banner());
    Advance(0.1);
    // Asked at frame 0; 0.75 s later is frame 45.
    EXPECT_EQ(events, std::vector<std::string>{"loaded@45"});
    EXPECT_TRUE(banner->IsShowing());
    auto shown = AdScreen::Banner();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->unitId, "unit-banner");
    EXPECT_EQ(shown->label, "Test ad: unit-banner");
    EXPECT_EQ(shown->position, AdPosition::Bottom);
    EXPECT_EQ(shown->width, 1080);
    EXPECT_GT(shown->height, 0);
    EXPECT_EQ(AdEvents("banner"), (std::vector<std::string>{"create@0", "load@0", "loaded@45"}));
    // Starts on the first entry so that the pointer has something to refer to, then the loop moves
    // it to the last load entry.
    const auto* load = &Trace::Captured()[0];
    for (const auto& e : Trace::Captured())
        if (e["e"] == "ad" && e["event"] == "load") load = &e;
    EXPECT_EQ((*load)["keywords"], nlohmann::ordered_json({"Planets"}));
    EXPECT_EQ((*load)["extras"], nlohmann::ordered_json({{"npa", "1"}}));
}

TEST_F(BannerViewTest, OfflineEveryLoadFailsOnALaterFrame) {
    AdServices::SetOffline(true);
    banner->LoadAd(request());
    Frame();
    EXPECT_TRUE(events.empty());
    // Time has now reached frame 61. The failure came 0.5 s after the request, at frame 30, sooner
    // than the 45 frames a successful load takes.
    Advance(1.0);
    EXPECT_EQ(events, std::vector<std::string>{"failed Network error: no connection@30"});
    EXPECT_FALSE(banner->IsShowing());
    EXPECT_FALSE(AdScreen::Banner());
}

TEST_F(BannerViewTest, AnEmptyUnitIdFailsOnTheNextFrame) {
    auto b = BannerView::Create("", AdSize::Banner(), AdPosition::Top);
    subscribe(*b);
    b->LoadAd(request());
    EXPECT_TRUE(events.empty());
    // One frame is enough, where the offline failure takes 30: an invalid request does not wait
    // out a delay.
    Frame();
    ASSERT_EQ(events.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so the rest of the message
    // and its frame are left open.
    EXPECT_EQ(events[0].rfind("failed Invalid request", 0), 0u) << events[0];
}

TEST_F(BannerViewTest, DestroyHidesItAndDropsItsPendingAnswer) {
    banner->LoadAd(request());
    Advance(1.0);
    ASSERT_TRUE(AdScreen::Banner());
    banner->Destroy();
    EXPECT_FALSE(AdScreen::Banner());
    EXPECT_FALSE(banner->IsShowing());

    auto second = BannerView::Create("unit-2", AdSize::SmartBanner(), AdPosition::Bottom);
    subscribe(*second);
    // Asked at frame 60, so an answer would be due at frame 105, inside the second of frames that
    // follows.
    second->LoadAd(request());
    second.reset();  // dropping the last pointer destroys it too
    Advance(1.0);
    EXPECT_EQ(events, std::vector<std::string>{"loaded@45"});
    EXPECT_FALSE(AdScreen::Banner());
    banner->LoadAd(request());  // refused: logged, no answer
    Advance(1.0);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(BannerViewTest, ALaterLoadReplacesOneUnderWay) {
    banner->LoadAd(request());
    Advance(0.5);
    // Asked again at frame 30, so the answer moves to 30 + 45 = 75. A further entry at 45 would
    // mean that the first request had survived.
    banner->LoadAd(request());
    Advance(2.0);
    EXPECT_EQ(events, std::vector<std::string>{"loaded@75"});
}

TEST_F(BannerViewTest, TheLatestBannerShowsAndAReplacementTakesItsPlace) {
    banner->LoadAd(request());
    Advance(1.0);
    // The game replaces its banner: destroy the old one, create and load a new one.
    banner->Destroy();
    banner = BannerView::Create("unit-new", AdSize::SmartBanner(), AdPosition::Bottom);
    banner->LoadAd(request());
    // Creating and loading put nothing on the screen; the strip stays empty until the new banner's
    // answer.
    EXPECT_FALSE(AdScreen::Banner());
    Advance(1.0);
    ASSERT_TRUE(AdScreen::Banner());
    EXPECT_EQ(AdScreen::Banner()->unitId, "unit-new");
    EXPECT_EQ(AdScreen::BannerCount(), 1);
}

TEST_F(BannerViewTest, AClickOpensItsPageAndClosingItClosesTheBanner) {
    EXPECT_FALSE(AdScreen::ClickBanner());  // nothing shown yet
    banner->LoadAd(request());
    Advance(1.0);
    // Drops loaded@45, leaving just what the click causes.
    events.clear();
    ASSERT_TRUE(AdScreen::ClickBanner());
    auto page = AdScreen::FullScreen();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->kind, "banner page");
    // The page is already open at frame 60, but the handlers hear of it one frame later.
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(events, std::vector<std::string>{"opening@61"});
    ASSERT_TRUE(AdScreen::Close());
    EXPECT_FALSE(AdScreen::FullScreen());
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"opening@61", "closed@62"}));
    // Closing the page does not take the strip away.
    EXPECT_TRUE(banner->IsShowing());
}

TEST_F(BannerViewTest, AHandlerMayDestroyTheBannerWhoseEventItHandles) {
    // The recording handler from SetUp was added first, so loaded@45 is written before this one
    // drops the fixture's pointer. The handler added after it must still run, so the event has to
    // get through its handlers even when the banner is released halfway.
    banner->OnAdLoaded.Subscribe([this] { banner.reset(); });
    banner->OnAdLoaded.Subscribe([this] { events.push_back("second handler"); });
    banner->LoadAd(request());
    Advance(1.0);
    EXPECT_EQ(banner, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded@45", "second handler"}));
    EXPECT_FALSE(AdScreen::Banner());
}
