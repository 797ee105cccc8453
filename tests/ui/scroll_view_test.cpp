// Scroll views: drag to scroll, clamping to the content's edges, inertia, viewport clipping
// for drawing and hit tests, and presses on buttons inside the content.
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
// Drives a scroll view with simulated touches and checks where the content ends up, what is drawn
// and which buttons are clicked. The fixture builds a view, a viewport that fills it and a taller
// content hung from the viewport's top edge. Input goes in through Pointers, and a frame has to
// run before its effect is read from the content's anchored position. Inertia is off by default so
// that a drag gives an exact distance, and button clicks are gathered by name in one shared list.
class ScrollViewTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        // The scroll view spans screen x 240..840, y 760..1160.
        RectTransform* sv = MakeRect(&canvas->object(), "Scroll View", {0, 0}, {600, 400});
        // Viewport and Content carry no graphic of their own, so a press on bare content has only
        // this Image to land on.
        sv->object().AddComponent<Image>();
        viewport = MakeRect(&sv->object(), "Viewport", {0, 0}, {0, 0});
        viewport->anchorMin = {0, 0};
        viewport->anchorMax = {1, 1};
        // With both vertical anchors and the pivot at the top, y = 0 lines the content's top up
        // with the viewport's top. A positive y moves the content up and reveals what lies lower.
        // The width follows the viewport, and the height is sizeDelta.y itself.
        content = MakeRect(&viewport->object(), "Content", {0, 0}, {0, 1000});
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        // Added once its children exist: nothing in this set-up hands it the viewport or the
        // content, and the first test expects it to have found both.
        scroll = sv->object().AddComponent<ScrollView>();
        scroll->inertia = false;
    }
    // Press, pass the threshold, move by `dy`, release: a drag of `dy` pixels after the threshold.
    void Drag(float dy, float x = 540, float y = 900) {
        // Each step gets its own frame, so press, moves and release are handled one after another.
        // The first move of 15 only turns the press into a drag and does not scroll. With dy = 150
        // from y = 900 the finger goes 900, 915, 1065, and the content ends at 150, not 165.
        Pointers::Press(PointerDevice::Touch, {x, y});
        Frame();
        Pointers::Move(PointerDevice::Touch, {x, y + 15});
        Frame();
        Pointers::Move(PointerDevice::Touch, {x, y + 15 + dy});
        Frame();
        Pointers::Release(PointerDevice::Touch, {x, y + 15 + dy});
        Frame();
    }
    Button* ContentButton(const std::string& name, float y) {
        // Anchored to the content's top edge, so places further down the list have a more negative
        // y.
        RectTransform* rt = MakeRect(&content->object(), name, {0, y}, {400, 100}, {0.5f, 1});
        rt->object().AddComponent<Image>();
        auto* b = rt->object().AddComponent<Button>();
        // The name is captured by copy because the handler runs long after this call has returned.
        b->onClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }

    Canvas* canvas = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollView* scroll = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ScrollViewTest, FindsItsViewportAndContentAndClipsTheViewport) {
    EXPECT_EQ(scroll->viewport.get(), viewport);
    EXPECT_EQ(scroll->content.get(), content);
    // The fixture never sets this flag; the scroll view turns it on for its viewport.
    EXPECT_TRUE(viewport->clipsChildren);
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsEdges) {
    // The clamped range runs from 0 to the content height less the viewport height, 1000 - 400 =
    // 600. A drag of 900 therefore stops at 600 and one of -100 at 0, while Unrestricted lets the
    // -100 through.
    struct Case {
        float drag;
        ScrollView::Movement movement;
        float contentY;
    } cases[] = {
        {150, ScrollView::Movement::Clamped, 150},
        {900, ScrollView::Movement::Clamped, 600},  // 1000 of content in 400 of viewport
        {-100, ScrollView::Movement::Clamped, 0},   // the top cannot come down into view
        {-100, ScrollView::Movement::Unrestricted, -100},
    };
    for (const Case& c : cases) {
        // The rows share one content, so without this the second drag would start from the 150
        // left by the first.
        content->anchoredPosition = {0, 0};
        scroll->movement = c.movement;
        Drag(c.drag);
        EXPECT_FLOAT_EQ(content->anchoredPosition.y, c.contentY) << c.drag;
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0) << "horizontal scrolling is off";
    }
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewportStaysAtTheTop) {
    // 300 of content in 400 of viewport would give a range end of -100. The range shrinks to the
    // single position 0 instead, and the drag has no effect.
    content->sizeDelta.y = 300;
    Drag(120);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}

TEST_F(ScrollViewTest, PositionsSetByTheGameAreLeftAlone) {
    // The limit of 600 applies to dragging, not to a position written from outside: three frames
    // without input must not pull the content back.
    content->anchoredPosition.y = 2000;  // far past the end
    Frames(3);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 2000);
}

TEST_F(ScrollViewTest, InertiaCarriesTheContentOnAndSlowsDown) {
    scroll->inertia = true;
    // Leaves 20000 - 400 = 19600 of travel, so the content cannot run into its end and lose its
    // speed there.
    content->sizeDelta.y = 20000;
    Pointers::Press(PointerDevice::Touch, {540, 800});
    Frame();
    for (int i = 1; i <= 6; ++i) {
        // Steady moves of 40 pixels a frame build up the speed that is left at the release.
        Pointers::Move(PointerDevice::Touch, {540, 800 + 40.0f * i});
        Frame();
    }
    Pointers::Release(PointerDevice::Touch, {540, 1040});
    Frame();
    const float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 0);
    Frames(30);
    const float later = content->anchoredPosition.y;
    EXPECT_GT(later, released + 50);
    // Speed is compared between two later moments, both without a finger down, so the drop comes
    // from the slowing alone.
    const float speed = scroll->velocity().y;
    Frames(30);
    EXPECT_LT(scroll->velocity().y, speed);
    // A press stops it.
    Pointers::Press(PointerDevice::Touch, {540, 900});
    Frame();
    // Exactly zero one frame after the press, rather than a speed that is still fading.
    EXPECT_EQ(scroll->velocity(), glm::vec2(0));
}

TEST_F(ScrollViewTest, ATapOnAButtonInTheContentClicksADragScrollsInstead) {
    ContentButton("First", -50);  // screen y 1010..1110
    Tap({540, 1060});
    EXPECT_EQ(clicks, (std::vector<std::string>{"First"}));
    // Emptied so that the next check sees only clicks made by the drag. The tap has left the
    // content at 0, so the drag ends at exactly 100.
    clicks.clear();
    Drag(100, 540, 1030);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 100);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewportIsClippedForHitsAndDrawing) {
    ContentButton("Visible", -50);  // screen y 1010..1110, inside
    ContentButton("Below", -700);   // screen y 360..460, outside the viewport
    ContentButton("Partly", -350);  // screen y 710..810: half inside (viewport from 760)
    Frame();
    // A press at the hidden button's place hits nothing of the scroll view.
    EXPECT_EQ(EventSystem::Raycast({540, 410}), nullptr);
    Tap({540, 410});
    EXPECT_TRUE(clicks.empty());
    // The part of "Partly" below the viewport does not take presses either.
    EXPECT_EQ(EventSystem::Raycast({540, 730}), nullptr);
    ASSERT_NE(EventSystem::Raycast({540, 790}), nullptr);
    EXPECT_EQ(EventSystem::Raycast({540, 790})->object().name, "Partly");

    std::vector<std::string> drawn;
    for (const UiDrawItem& item : canvas->drawList()) {
        drawn.push_back(item.graphic->object().name);
        // Only the content's children are expected to carry the viewport's rectangle as their
        // clip. The view's own Image is drawn too but sits above the viewport in the tree.
        if (item.graphic->object().parent() == &content->object()) {
            EXPECT_EQ(item.clip, Rect(240, 760, 600, 400));
        }
    }
    // Parents come before children and siblings keep their order of creation. "Below" is missing
    // because it lies wholly outside the clip, and Viewport and Content have nothing to draw.
    EXPECT_EQ(drawn, (std::vector<std::string>{"Scroll View", "Visible", "Partly"}));
    // Scrolled up, the lower button comes into view and takes presses.
    content->anchoredPosition.y = 600;
    Frame();
    // The list was still empty after the earlier tap, so "Below" can only come from this one.
    Tap({540, 1010});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below"}));
}

TEST_F(ScrollViewTest, TemplateFields) {
    // "@Mask" and "@Mask/List" are paths from the object that carries the component. The names
    // differ from the fixture's Viewport and Content, so the references must come from these
    // fields, although the children stand later in the text.
    SceneObject* o = FromJson(R"({"name": "Scroll View", "rect": {"size": [600, 400]},
        "components": [{"type": "Image"}, {"type": "ScrollView", "horizontal": true, "vertical": false,
                        "movement": "unrestricted", "inertia": false, "decelerationRate": 0.5,
                        "viewport": "@Mask", "content": "@Mask/List"}],
        "children": [{"name": "Mask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                      "children": [{"name": "List", "rect": {"size": [2000, 400]}}]}]})",
                              &canvas->object());
    auto* s = o->GetComponent<ScrollView>();
    EXPECT_EQ(s->viewport.get(), o->FindChild("Mask")->GetComponent<RectTransform>());
    EXPECT_EQ(s->content.get(), o->FindChild("Mask/List")->GetComponent<RectTransform>());
    EXPECT_TRUE(s->horizontal);
    EXPECT_FALSE(s->vertical);
    EXPECT_EQ(s->movement, ScrollView::Movement::Unrestricted);
    EXPECT_FALSE(s->inertia);
    EXPECT_FLOAT_EQ(s->decelerationRate, 0.5f);
    // The template says nothing of clipping; naming a viewport is enough to have it clipped.
    EXPECT_TRUE(s->viewport->clipsChildren);
}
}  // namespace
