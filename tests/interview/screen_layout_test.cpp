// Every screen shape a phone or tablet has, in portrait, from 3:4 to 9:21, with a banner at
// the bottom and the insets of a notch and a home indicator: every button of the picker and
// the result window, and every text of the conversation, lies inside the free area, where a
// tap on its centre reaches it, and text stays readable.
#include <gtest/gtest.h>

#include <string>

#include "interview_fixture.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/banner_view.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/free_area.h"
#include "platform/ui/graphic.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
    engine::ScreenInsets insets;
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name << " " << shape.width << "x" << shape.height;
}

// Insets as phones report them: a notch or status bar at the top, a home indicator below.
const Shape kShapes[] = {
    {"3:4 tablet", 768, 1024, {0, 0, 24, 0}},
    {"9:16 small phone", 360, 640, {}},
    {"9:16 window", 540, 960, {}},
    {"9:16 full HD", 1080, 1920, {}},
    {"9:19.5 notched", 390, 844, {0, 0, 47, 34}},
    {"9:20", 412, 915, {0, 0, 32, 0}},
    {"9:21", 360, 840, {0, 0, 32, 16}},
    {"9:21 full HD", 1080, 2520, {0, 0, 96, 48}},
};

// The smallest text a player reads comfortably on a phone, in screen pixels.
constexpr float kReadablePixels = 12.0f;

class ScreenLayoutTest : public InterviewFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        InterviewFixture::SetUp();
        const Shape& shape = GetParam();
        engine::Screen::SetSize(shape.width, shape.height);
        engine::Screen::SetSafeInsets(shape.insets);
        // The game's banner: full width at the bottom, its height following the screen.
        banner = engine::BannerView::Create("unit-b", engine::AdSize::SmartBanner(),
                                            engine::AdPosition::Bottom);
        banner->LoadAd(engine::AdRequest());
        Advance(1.0);
        ASSERT_NE(engine::AdOverlay::Root(), nullptr) << "the banner shows";
    }
    void TearDown() override {
        banner.reset();
        InterviewFixture::TearDown();
    }

    // The banner strip as drawn.
    static engine::Rect BannerRect() {
        engine::SceneObject* strip = engine::AdOverlay::Root()->FindChild("Banner");
        return strip->GetComponent<engine::RectTransform>()->screenRect();
    }

    static constexpr float kSlack = 0.5f;  // rounding of pixel sizes
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
               inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
    }

    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        const engine::Rect both = a.Intersect(b);
        return both.width > kSlack && both.height > kSlack;
    }

    static std::string Describe(const engine::Rect& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " +
               std::to_string(r.width) + " x " + std::to_string(r.height);
    }

    // A shown button lies in the free area, off the banner, and a tap on its centre lands
    // on it rather than on whatever is drawn above.
    void ExpectTappable(engine::Button* button, const std::string& what) {
        ASSERT_NE(button, nullptr) << what;
        ASSERT_TRUE(button->object().activeInHierarchy()) << what;
        const engine::Rect r = button->object().GetComponent<engine::RectTransform>()->screenRect();
        const engine::Rect free = engine::FreeArea::Pixels();
        EXPECT_TRUE(Inside(r, free))
            << what << " at " << Describe(r) << ", free area " << Describe(free);
        EXPECT_FALSE(Overlap(r, BannerRect())) << what << " under the banner";
        const engine::Graphic* hit = engine::EventSystem::Raycast(r.center());
        bool reaches = false;
        for (const engine::SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent())
            reaches = reaches || o == &button->object();
        EXPECT_TRUE(reaches) << "a tap on the centre of " << what << " reaches it";
    }

    // Every shown text under `root` lies in the free area and is readable.
    void ExpectReadable(engine::SceneObject& root, const std::string& what) {
        const engine::Rect free = engine::FreeArea::Pixels();
        for (engine::Label* label : root.GetComponentsInChildren<engine::Label>()) {
            if (!label->object().activeInHierarchy() || label->text().empty()) continue;
            const engine::Rect r = label->rectTransform()->screenRect();
            EXPECT_TRUE(Inside(r, free)) << what << ": \"" << label->text() << "\" at "
                                         << Describe(r) << ", free area " << Describe(free);
            const float pixels =
                label->fontSize() * label->rectTransform()->rootCanvas()->scaleFactor();
            EXPECT_GE(pixels, kReadablePixels) << what << ": \"" << label->text() << "\"";
        }
    }

    std::shared_ptr<engine::BannerView> banner;
};

TEST_P(ScreenLayoutTest, EveryButtonAndTextOfTheInterviewIsInTheFreeArea) {
    const engine::Rect free = engine::FreeArea::Pixels();
    const Shape& shape = GetParam();
    EXPECT_FALSE(Overlap(free, BannerRect()))
        << "the banner is not free: " << Describe(free) << ", banner " << Describe(BannerRect());
    EXPECT_FLOAT_EQ(free.yMax(), shape.height - shape.insets.top) << "the notch is not free";
    EXPECT_FLOAT_EQ(BannerRect().y, shape.insets.bottom) << "the banner sits above the home bar";

    StartInterview(4);
    PickUntilFinal();
    Frame();
    for (size_t i = 0; i < 3; ++i)
        ExpectTappable(PickerButton(i), "picker button " + std::to_string(i));
    ExpectReadable(*UiManager::Inst()->tmPopup(), "the conversation");
    ExpectReadable(*UiManager::Inst()->tmHud(), "the HUD");

    npc->likeable(6);
    Tap(PickerButton(2));
    ASSERT_GT(RunUntil([this] {
                  return CollectButton() && CollectButton()->object().activeInHierarchy();
              }),
              0.0);
    ExpectTappable(CollectButton(), "the collect button");
    ExpectReadable(InterviewResult::Inst()->object(), "the result window");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
