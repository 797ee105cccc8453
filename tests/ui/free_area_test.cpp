// The free area: the screen less the safe-area insets and the bands overlays hold, and the
// layer that keeps itself on it.
#include "platform/ui/free_area.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace engine;

namespace {

using FreeAreaTest = UiFixture;

TEST_F(FreeAreaTest, InsetsAndBandsStackAtTheirEdgesAndReleaseCleanly) {
    Screen::SetSize(400, 800);
    Screen::SetSafeInsets({10, 20, 40, 30});
    EXPECT_EQ(FreeArea::Pixels(), Rect(10, 30, 370, 730));

    const int banner = FreeArea::NewOwner(), toast = FreeArea::NewOwner(),
              bar = FreeArea::NewOwner();
    FreeArea::HoldBand(banner, ScreenEdge::Bottom, 50);
    FreeArea::HoldBand(toast, ScreenEdge::Bottom, 20);
    FreeArea::HoldBand(bar, ScreenEdge::Top, 60);
    EXPECT_EQ(FreeArea::BandPixels(banner), Rect(10, 30, 370, 50)) << "above the home bar";
    EXPECT_EQ(FreeArea::BandPixels(toast), Rect(10, 80, 370, 20)) << "stacked on the banner";
    EXPECT_EQ(FreeArea::BandPixels(bar), Rect(10, 700, 370, 60)) << "below the notch";
    EXPECT_EQ(FreeArea::Pixels(), Rect(10, 100, 370, 600));

    FreeArea::HoldBand(banner, ScreenEdge::Bottom, 0);
    EXPECT_EQ(FreeArea::BandPixels(banner), Rect());
    EXPECT_EQ(FreeArea::BandPixels(toast), Rect(10, 30, 370, 20)) << "moves down in its place";
    FreeArea::HoldBand(bar, ScreenEdge::Bottom, 60);  // moved to the other edge
    EXPECT_EQ(FreeArea::Pixels(), Rect(10, 110, 370, 650));

    // Bands taller than the screen leave an empty area, never a negative one.
    FreeArea::HoldBand(banner, ScreenEdge::Top, 5000);
    EXPECT_TRUE(FreeArea::Pixels().Empty());
    EXPECT_GE(FreeArea::Pixels().height, 0.0f);
}

TEST_F(FreeAreaTest, ALayerFollowsTheFreeAreaInTheFrameItChanges) {
    Screen::SetSize(540, 960);  // half the reference: a canvas unit is half a pixel
    Canvas* canvas = MakeCanvas();
    RectTransform* layer = MakeRect(&canvas->object(), "Layer", {0, 0}, {0, 0});
    layer->object().AddComponent<FreeAreaRect>();
    RectTransform* button = MakeRect(&layer->object(), "Button", {0, 40}, {600, 100}, {0.5f, 0});
    button->pivot = {0.5f, 0};
    Frame();
    EXPECT_FLOAT_EQ(button->screenRect().y, 20.0f);

    Screen::SetSafeInsets({0, 0, 30, 17});
    const int banner = FreeArea::NewOwner();
    FreeArea::HoldBand(banner, ScreenEdge::Bottom, 75);
    Frame();
    EXPECT_FLOAT_EQ(button->screenRect().y, 17.0f + 75.0f + 20.0f);
    EXPECT_FLOAT_EQ(layer->screenRect().yMax(), 930.0f);

    FreeArea::HoldBand(banner, ScreenEdge::Bottom, 0);
    Frame();
    EXPECT_FLOAT_EQ(button->screenRect().y, 17.0f + 20.0f);
}

}  // namespace
