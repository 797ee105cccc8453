// What the ads put on screen: the banner strip at the bottom, the full-screen placeholder with
// its buttons, taps on them, and the overlay outliving scene loads.
#include "platform/services/ad_overlay.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/services/ad_screen.h"
#include "platform/services/banner_view.h"
#include "platform/services/interstitial_ad.h"
#include "platform/services/rewarded_ads.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "ui/ui_fixture.h"

using namespace engine;

namespace {
// Loads ads through the service classes and looks at the objects the overlay builds for them.
// Parts are found by path below AdOverlay::Root(), which is null while there is nothing to show,
// so a null part can mean either no overlay or no such part. Taps are sent to screen positions
// taken from those parts, and their effect is read from AdScreen or from a listener. Loads and
// listener answers need game time, so the tests advance frames between the steps.
class AdOverlayTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Frame();
    }
    static SceneObject* part(const char* path) {
        SceneObject* root = AdOverlay::Root();
        return root ? root->FindChild(path) : nullptr;
    }
    static std::string text(const char* path) {
        SceneObject* o = part(path);
        Label* l = o ? o->GetComponent<Label>() : nullptr;
        return l ? l->text() : "<none>";
    }
    // Does not check for null, so the part must be known to exist before this is called.
    static glm::vec2 centre(const char* path) {
        return part(path)->GetComponent<RectTransform>()->screenRect().center();
    }
};
}  // namespace

TEST_F(AdOverlayTest, BannerIsALabelledStripAtTheBottomAboveTheGameUi) {
    Canvas* game = MakeCanvas("Canvas");
    // The game's canvas is raised to 10, so the overlay has to sort above more than a default
    // canvas to come last.
    game->sortOrder = 10;
    auto banner = BannerView::Create("unit-b", AdSize::SmartBanner(), AdPosition::Bottom);
    banner->LoadAd(AdRequest());
    Frame();
    EXPECT_EQ(AdOverlay::Root(), nullptr);  // nothing until loaded
    Advance(1.0);
    ASSERT_NE(part("Banner"), nullptr);
    EXPECT_EQ(text("Banner/Text"), "Test ad: unit-b");
    Rect r = part("Banner")->GetComponent<RectTransform>()->screenRect();
    int w = 0, h = 0;
    AdSize::SmartBanner().PixelSize(w, h);
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.width, 1080.0f);
    // PixelSize gives whole pixels, so the laid-out height only has to come within half a pixel of
    // it.
    EXPECT_NEAR(r.height, static_cast<float>(h), 0.5f);
    ASSERT_FALSE(Canvas::All().empty());
    EXPECT_EQ(Canvas::All().back(), AdOverlay::Root()->GetComponent<Canvas>());  // drawn last

    // A tap on the strip opens the banner's page, closed by its button.
    Tap(r.center());
    ASSERT_TRUE(AdScreen::FullScreen());
    EXPECT_EQ(AdScreen::FullScreen()->kind, "banner page");
    ASSERT_NE(part("FullScreen/Close"), nullptr);
    Tap(centre("FullScreen/Close"));
    EXPECT_FALSE(AdScreen::FullScreen());
    EXPECT_EQ(part("FullScreen"), nullptr);

    banner->Destroy();
    // With its only ad gone, the overlay removes its root as well, not just the banner strip.
    Frame();
    EXPECT_EQ(AdOverlay::Root(), nullptr);
}

TEST_F(AdOverlayTest, FullScreenAdsHaveACloseButtonAndRewardedAlsoASkipButton) {
    auto inter = InterstitialAd::Create("unit-i");
    inter->LoadAd(AdRequest());
    Advance(1.0);
    inter->Show();
    Frame();
    EXPECT_EQ(text("FullScreen/Text"), "Test interstitial: unit-i");
    EXPECT_NE(part("FullScreen/Close"), nullptr);
    EXPECT_EQ(part("FullScreen/Skip"), nullptr);
    // A tap on the page is a click on the ad; it stays open.
    Tap({540, 700});
    EXPECT_TRUE(AdScreen::FullScreen());
    Tap(centre("FullScreen/Close"));
    EXPECT_FALSE(AdScreen::FullScreen());

    // One object serves as all three listeners and records only how the show ended. The service is
    // given its address and answers in later frames, so it must live until the last Frame of the
    // test.
    struct Listener : RewardedInitListener, RewardedLoadListener, RewardedShowListener {
        std::string last;
        void OnInitializationComplete() override {}
        void OnInitializationFailed(RewardedInitError, const std::string&) override {}
        void OnAdLoaded(const std::string&) override {}
        void OnAdFailedToLoad(const std::string&, RewardedLoadError, const std::string&) override {}
        void OnShowFailure(const std::string&, RewardedShowError, const std::string&) override {}
        void OnShowStart(const std::string&) override {}
        void OnShowClick(const std::string&) override {}
        void OnShowComplete(const std::string&, RewardedCompletionState s) override {
            last = Name(s);
        }
    } l;
    RewardedAds::Initialize("game", true, true, &l);
    // Gives the initialisation a frame to finish before the load is asked for.
    Frame();
    RewardedAds::Load("Rewarded_Android", &l);
    Advance(1.0);
    RewardedAds::Show("Rewarded_Android", &l);
    Frame();
    ASSERT_NE(part("FullScreen/Skip"), nullptr);
    EXPECT_EQ(text("FullScreen/Skip/Text"), "Skip");
    EXPECT_EQ(text("FullScreen/Close/Text"), "Close");
    // Skip and Close both end the ad, so the reported state is what shows which button was hit.
    Tap(centre("FullScreen/Skip"));
    Frame();  // the service answers on the next frame
    EXPECT_EQ(l.last, "SKIPPED");
}

TEST_F(AdOverlayTest, StaysAcrossSceneLoads) {
    auto banner = BannerView::Create("unit-b", AdSize::Banner(), AdPosition::Bottom);
    banner->LoadAd(AdRequest());
    Advance(1.0);
    // Replacing the scene drops the game's objects. Finding the banner text afterwards shows that
    // the overlay does not belong to the scene that went.
    SceneManager::ReplaceWith("Other");
    Frame();
    EXPECT_EQ(text("Banner/Text"), "Test ad: unit-b");
}
