// The anchored rectangle model, canvas scaling and conversions between screen and local space.
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
// Compares with a small tolerance, as the values pass through float scaling. The label tells which
// case failed, since many of these calls are made from loops.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.width, w, 1e-3) << what;
    EXPECT_NEAR(r.height, h, 1e-3) << what;
}

// One child placement, given in canvas units with y pointing up, and the world rectangle it should
// produce.
struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect world;  // inside a 1000 x 500 parent whose world rect is (40, 710)
};

class RectTransformTest : public UiFixture {
  protected:
    void SetUp() override {
        // The base set-up has to run first, because the canvas is created in the active scene and
        // measured against the screen it prepares.
        UiFixture::SetUp();
        canvas = MakeCanvas();
        // Centred on the 1080 x 1920 canvas, the parent starts at ((1080 - 1000) / 2, (1920 - 500)
        // / 2) = (40, 710), the corner that the expected world rectangles build on.
        parent = MakeRect(&canvas->object(), "Parent", {0, 0}, {1000, 500});
    }
    // Both pointers only observe; the components belong to their scene objects.
    Canvas* canvas = nullptr;
    RectTransform* parent = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotsPositionsAndSizes) {
    // The size is the anchor span plus the size field, so stretching with (-20, -40) gives 1000 -
    // 20 = 980 by 500 - 40 = 460. With equal anchors the span is 0 and the field is the size
    // itself. For the middle half, the span is 0.5 * 1000 = 500, starting at 40 + 250 = 290, and
    // the bottom is 710 + 10 = 720.
    const AnchorCase cases[] = {
        {"defaults",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {490, 910, 100, 100}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {50, 730, 100, 50}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {930, 1140, 100, 50}},
        {"stretch both with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {50, 730, 980, 460}},
        {"stretch along the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -30},
         {0, 80},
         {40, 1100, 1000, 80}},
        {"pivot top-left at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {540, 860, 200, 100}},
        {"middle half along the bottom",
         {0.25f, 0},
         {0.75f, 0},
         {0.5f, 0},
         {0, 10},
         {0, 60},
         {290, 720, 500, 60}},
    };
    for (const AnchorCase& c : cases) {
        RectTransform* rt = MakeRect(&parent->object(), c.name, c.pos, c.size);
        // MakeRect has set centred anchors, which are replaced here. No frame runs before the
        // rectangles are read, so they have to follow the fields as they stand.
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        ExpectRect(rt->worldRect(), c.world.x, c.world.y, c.world.width, c.world.height, c.name);
        // The local rectangle has the pivot at its origin.
        const Rect local = rt->rect();
        // For the top-left pivot (0, 1) and a size of 200 x 100, the local rectangle starts at (0,
        // -100), so its top-left corner is the origin.
        ExpectRect(local, -c.pivot.x * c.world.width, -c.pivot.y * c.world.height, c.world.width,
                   c.world.height, std::string(c.name) + " (local)");
    }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
    RectTransform* rt = MakeRect(&parent->object(), "Stretch", {0, 0}, {0, 0});
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // The anchors already span the parent's 1000 units, so a width of 500 needs a size field of
    // 500 - 1000 = -500.
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, 500);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, -500);
    EXPECT_FLOAT_EQ(rt->size().x, 500);
    EXPECT_FLOAT_EQ(rt->size().y, 500);  // the other axis keeps stretching
    // Sets both axes under the same stretched anchors, which takes size fields of 300 - 1000 =
    // -700 and 200 - 500 = -300.
    rt->SetSize({300, 200});
    EXPECT_EQ(rt->size(), glm::vec2(300, 200));
}

TEST_F(RectTransformTest, LocalScaleScalesAroundThePivot) {
    // The pivot is the centre, so the parent's left edge moves to 540 - 1000 = -460 and its bottom
    // edge to 960 - 500 = 460.
    parent->object().transform.setLocalScale(glm::vec3(2, 2, 1));
    RectTransform* rt = MakeRect(&parent->object(), "Child", {100, 0}, {50, 50});
    // The parent grows around its centre (540, 960); the child's offset doubles too.
    ExpectRect(parent->worldRect(), -460, 460, 2000, 1000, "parent");
    // The child's centre lands at 540 + 2 * 100 = 740 and its size doubles to 100, so it starts at
    // (690, 910).
    ExpectRect(rt->worldRect(), 540 + 200 - 50, 960 - 50, 100, 100, "child");
}

TEST_F(RectTransformTest, ObjectsWithoutARectPassTheirParentThrough) {
    auto plain = std::make_unique<SceneObject>("Plain");
    // The raw pointer is taken before the move, which hands ownership to the parent and leaves the
    // unique_ptr null.
    SceneObject* p = plain.get();
    parent->object().adoptChild(std::move(plain));
    RectTransform* rt = MakeRect(p, "Inner", {0, 0}, {0, 0});
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // The lookup passes over the plain object and stops at the nearest ancestor with a rectangle,
    // so the stretched child fills that one.
    EXPECT_EQ(rt->parentRect(), parent);
    ExpectRect(rt->worldRect(), 40, 710, 1000, 500, "stretched through a plain object");
}

TEST_F(RectTransformTest, ScreenConversionsFollowTheCanvasScale) {
    // Half the reference size makes one canvas unit half a pixel, so the parent's (40, 710, 1000,
    // 500) becomes (20, 355, 500, 250) on screen.
    Screen::SetSize(540, 960);
    ExpectRect(parent->screenRect(), 20, 355, 500, 250, "half-size screen");
    EXPECT_EQ(parent->rootCanvas(), canvas);
    // The middle of the screen is the parent's pivot, hence local (0, 0).
    const glm::vec2 local = parent->ScreenToLocal({270, 480});
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // Local coordinates stay in canvas units: the corner is 250 x 125 pixels from the pivot but
    // reads as (-500, -250).
    const glm::vec2 corner = parent->ScreenToLocal({20, 355});
    EXPECT_NEAR(corner.x, -500, 1e-3);
    EXPECT_NEAR(corner.y, -250, 1e-3);
    // The opposite corner, converted the other way: 270 + 500 / 2 = 520 and 480 + 250 / 2 = 605.
    const glm::vec2 back = parent->LocalToScreen({500, 250});
    EXPECT_NEAR(back.x, 520, 1e-3);
    EXPECT_NEAR(back.y, 605, 1e-3);
}

// A screen size and scale settings with the expected pixels per canvas unit; match counts only in
// the MatchWidthOrHeight mode.
struct ScaleCase {
    int w, h;
    Canvas::ScaleMode mode;
    float match;
    float factor;
};

TEST_F(RectTransformTest, CanvasScaleModes) {
    // The factor comes from two ratios, screen width / 1080 and screen height / 1920. At 1280 x
    // 720 they are about 1.185 and 0.375: Expand takes the smaller, Shrink the larger, and match
    // goes from width at 0 to height at 1. Halfway is the geometric mean, sqrt(1.185 * 0.375),
    // about 0.667, not the plain average of 0.78.
    const ScaleCase cases[] = {
        {1080, 1920, Canvas::ScaleMode::Expand, 0, 1.0f},
        {540, 960, Canvas::ScaleMode::Expand, 0, 0.5f},
        {1080, 2340, Canvas::ScaleMode::Expand, 0, 1.0f},
        {1440, 2560, Canvas::ScaleMode::Expand, 0, 1440.0f / 1080.0f},
        {1280, 720, Canvas::ScaleMode::Expand, 0, 0.375f},
        {1280, 720, Canvas::ScaleMode::Shrink, 0, 1280.0f / 1080.0f},
        {1280, 720, Canvas::ScaleMode::MatchWidthOrHeight, 0, 1280.0f / 1080.0f},
        {1280, 720, Canvas::ScaleMode::MatchWidthOrHeight, 1, 0.375f},
        {1280, 720, Canvas::ScaleMode::MatchWidthOrHeight, 0.5f,
         std::sqrt(1280.0f / 1080.0f * 0.375f)},
    };
    for (const ScaleCase& c : cases) {
        // One canvas serves every case, so its factor has to follow a new screen size and mode at
        // once, without a frame in between.
        Screen::SetSize(c.w, c.h);
        canvas->scaleMode = c.mode;
        canvas->match = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4) << c.w << "x" << c.h;
        // The canvas always spans the screen.
        ExpectRect(canvas->rectTransform()->screenRect(), 0, 0, static_cast<float>(c.w),
                   static_cast<float>(c.h), "canvas spans the screen");
    }
}

TEST_F(RectTransformTest, TemplateRectFields) {
    // A gives every field, B uses the single "anchor" that sets both corners, and C has a position
    // of the wrong type. The bad field must not stop the rest of the tree from being built.
    SceneObject* o = FromJson(R"({"name": "W", "children": [
        {"name": "A", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "pos": [0, 40], "size": [0, 620]}},
        {"name": "B", "rect": {"anchor": [0, 1], "size": [10, 20]}},
        {"name": "C", "rect": {"pos": "up"}}
    ]})",
                              &canvas->object());
    auto* a = o->FindChild("A")->GetComponent<RectTransform>();
    EXPECT_EQ(a->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(a->anchorMax, glm::vec2(1, 0));
    EXPECT_EQ(a->pivot, glm::vec2(0.5f, 0));
    EXPECT_EQ(a->anchoredPosition, glm::vec2(0, 40));
    EXPECT_EQ(a->sizeDelta, glm::vec2(0, 620));
    auto* b = o->FindChild("B")->GetComponent<RectTransform>();
    EXPECT_EQ(b->anchorMin, glm::vec2(0, 1));
    EXPECT_EQ(b->anchorMax, glm::vec2(0, 1));
    // The message gives the path to the bad field, counting children from 0, so C is children[2].
    EXPECT_TRUE(LogHas("root.children[2].rect.pos: expected an array of 2 numbers"));
}
}  // namespace
