// The on-screen joystick: input in ring radii, limits, dead zone and axis options, fixed and
// floating rings, screen sizes, and the hooks a game uses to refuse drags and see releases.
#include "platform/input/on_screen_joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/component_registry.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_fixture.h"

using namespace engine;

namespace {

// The ring (radius 150 canvas units) is centred at canvas point (540, 400).
std::string JoystickJson(const std::string& type, const std::string& extra) {
    // The root stretches over its parent and its clear Image gives the whole area something to
    // press, not just the ring. The extra text is spliced in after the last field, so it must be
    // empty or start with a comma.
    return R"({ "name": "Joystick", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
      "components": [ { "type": "Image", "color": "clear" },
                      { "type": ")" +
           type + R"(", "background": "@Background", "handle": "@Background/Handle" )" + extra +
           R"( } ],
      "children": [ { "name": "Background", "rect": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                        "pos": [0, 400], "size": [300, 300] },
                      "components": [ { "type": "Image", "shape": "circle" } ],
                      "children": [ { "name": "Handle", "rect": { "size": [120, 120] },
                                      "components": [ { "type": "Image", "shape": "circle" } ] } ] } ] })";
}

// A game's stick: refuses drags while `frozen`, and records what its hooks saw.
class GameStick : public OnScreenJoystick {
  public:
    bool frozen = false;
    std::vector<std::string> seen;

  protected:
    bool OnStickDrag(const glm::vec2& raw) override {
        // Recorded before the answer is given, so refused drags show up in the list too.
        seen.push_back(fmt::format("drag {:.2f},{:.2f}", raw.x, raw.y));
        return !frozen;
    }
    // Writes the horizontal input as it stands inside the hook, which shows whether the hook runs
    // before the input is cleared.
    void OnStickRelease() override { seen.push_back(fmt::format("release {:.2f}", Horizontal())); }
};
// Registers the class so that a scene text can create it by its type name, as Make does for
// "GameStick".
TALKISLE_COMPONENT(GameStick);

class JoystickTest : public UiFixture {
  protected:
    OnScreenJoystick* Make(const std::string& extra = "",
                           const std::string& type = "OnScreenJoystick") {
        canvas = MakeCanvas();
        SceneObject* o = FromJson(JoystickJson(type, extra), &canvas->object());
        Frame();
        // Looking up the base class also finds a GameStick. The check below is an EXPECT because
        // an ASSERT cannot be used in a function that returns a value.
        auto* j = o->GetComponent<OnScreenJoystick>();
        EXPECT_NE(j, nullptr);
        return j;
    }
    Canvas* canvas = nullptr;
};

TEST_F(JoystickTest, DragGivesOffsetInRingRadiiLimitedToOneAndReleaseCentres) {
    OnScreenJoystick* j = Make();
    // 75 of the ring's 150 units gives an input of 0.5, while the handle moves by the full 75.
    Press({540 + 75, 400});  // a press is the first drag
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(j->Vertical(), 0.0f, 1e-4f);
    EXPECT_NEAR(j->handle->anchoredPosition.x, 75.0f, 1e-3f);
    // 600 / 150 would be 4, so the input is cut to 1 and the handle stops at the rim, 150 below
    // the centre.
    Move({540, 400 - 600});  // far below the rim: limited to length 1
    EXPECT_NEAR(j->Vertical(), -1.0f, 1e-4f);
    EXPECT_NEAR(j->handle->anchoredPosition.y, -150.0f, 1e-3f);
    // The offset is (2, 2) in radii. Limiting its length keeps the direction, so both axes end up
    // equal at about 0.707 and not at 1 each.
    Move({540 + 300, 400 + 300});
    EXPECT_NEAR(glm::length(j->Direction()), 1.0f, 1e-4f);
    EXPECT_NEAR(j->Horizontal(), j->Vertical(), 1e-4f);
    Release({540 + 300, 400 + 300});
    EXPECT_EQ(j->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(j->handle->anchoredPosition, glm::vec2(0.0f));
    EXPECT_FALSE(j->held());
}

TEST_F(JoystickTest, DeadZoneAxisOptionsHandleRangeAndSnapping) {
    // Offsets are divided by the radius of 150. {15, 15} has length 0.14, inside the dead zone of
    // 0.2, so all is zero; {45, 0} gives 0.3 and passes unscaled. Axis options also hold the
    // handle to one axis, and handleRange shortens only the handle's travel. Snapping changes the
    // input alone: {30, 100} is mostly vertical and becomes (0, 1), {-90, 60} is diagonal enough
    // for (-1, 1).
    struct Case {
        const char* fields;
        glm::vec2 press;  // offset from the ring centre, pixels
        glm::vec2 input;
        glm::vec2 handle;
    } cases[] = {
        {R"(, "deadZone": 0.2)", {15, 15}, {0, 0}, {0, 0}},
        {R"(, "deadZone": 0.2)", {45, 0}, {0.3f, 0}, {45, 0}},
        {R"(, "axisOptions": "horizontal")", {60, 90}, {0.4f, 0}, {60, 0}},
        {R"(, "axisOptions": "vertical")", {60, 90}, {0, 0.6f}, {0, 90}},
        {R"(, "handleRange": 0.5)", {150, 0}, {1, 0}, {75, 0}},
        {R"(, "snapX": true, "snapY": true)", {30, 100}, {0, 1}, {30, 100}},
        {R"(, "snapX": true, "snapY": true)", {-90, 60}, {-1, 1}, {-90, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Each row leaves its press held and its canvas in place, so the engine is reset before
        // the next stick is built.
        FrameLoop::ResetAll();
        OnScreenJoystick* j = Make(c.fields);
        Press(glm::vec2(540, 400) + c.press);
        EXPECT_NEAR(j->Horizontal(), c.input.x, 1e-4f);
        EXPECT_NEAR(j->Vertical(), c.input.y, 1e-4f);
        EXPECT_NEAR(j->handle->anchoredPosition.x, c.handle.x, 1e-3f);
        EXPECT_NEAR(j->handle->anchoredPosition.y, c.handle.y, 1e-3f);
    }
}

TEST_F(JoystickTest, FloatingRingAppearsUnderThePressAndHidesOnRelease) {
    OnScreenJoystick* j = Make(R"(, "mode": "floating")");
    EXPECT_FALSE(j->background->object().activeSelf());
    Press({200, 900});
    EXPECT_TRUE(j->background->object().activeSelf());
    EXPECT_EQ(j->Direction(), glm::vec2(0.0f));  // centred on the press
    // The ring's place is checked on the screen, since a floating ring moves its background to the
    // press and no longer sits at the point given in the scene text.
    const Rect ring = j->background->screenRect();
    EXPECT_NEAR(ring.center().x, 200.0f, 1e-3f);
    EXPECT_NEAR(ring.center().y, 900.0f, 1e-3f);
    // One radius above the press, not above the ring's original place, so the input is exactly 1.
    Move({200, 900 + 150});
    EXPECT_NEAR(j->Vertical(), 1.0f, 1e-4f);
    Release({200, 1050});
    EXPECT_FALSE(j->background->object().activeSelf());
    EXPECT_EQ(j->Direction(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, InputIsTheSameOnAScreenOfAnotherSize) {
    // Set before the stick is made. The ring's centre falls at pixel (270, 200), and 37.5 pixels
    // are 75 canvas units, again half the radius.
    Screen::SetSize(540, 960);  // the canvas scales by one half
    OnScreenJoystick* j = Make();
    Press({270 + 37.5f, 200});
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(j->handle->anchoredPosition.x, 75.0f, 1e-3f);  // canvas units
}

TEST_F(JoystickTest, GameHooksRefuseDragsAndSeeTheReleaseBeforeTheInputClears) {
    // The cast is valid because the scene text names GameStick as the component type.
    auto* j = static_cast<GameStick*>(Make(R"(, "mode": "floating")", "GameStick"));
    Press({300, 500});
    Move({300 + 150, 500});
    EXPECT_NEAR(j->Horizontal(), 1.0f, 1e-4f);
    j->frozen = true;
    // The hook is still called and records 0.00,1.00, but since it returns false neither axis
    // changes.
    Move({300, 500 + 150});  // refused: the stick stays where it was
    EXPECT_NEAR(j->Horizontal(), 1.0f, 1e-4f);
    EXPECT_NEAR(j->Vertical(), 0.0f, 1e-4f);
    Release({300, 650});
    // The release hook reports 1.00, the last accepted input, so it ran before the input was
    // cleared. The release itself adds no drag entry.
    EXPECT_EQ(j->seen, (std::vector<std::string>{"drag 0.00,0.00", "drag 1.00,0.00",
                                                 "drag 0.00,1.00", "release 1.00"}));
    EXPECT_EQ(j->Direction(), glm::vec2(0.0f));

    // A release made by code: no release hook, ring hidden, input zero, later drags ignored.
    j->frozen = false;
    j->seen.clear();
    Press({300, 500});
    Move({300, 500 - 150});
    // Called while the pointer is still down, so the drag has to end without a pointer event.
    j->OnStickUP();
    EXPECT_FALSE(j->background->object().activeSelf());
    EXPECT_EQ(j->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(j->handle->anchoredPosition, glm::vec2(0.0f));
    // The pointer was never lifted, but its drag was ended by code, so this move and the release
    // after it must reach neither the input nor the hooks.
    Move({300, 500 - 100});
    Release({300, 400});
    EXPECT_EQ(j->seen.size(), 2u);  // the press and the first move only
    EXPECT_EQ(j->Direction(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, FixedRingStaysVisibleThroughACodeRelease) {
    OnScreenJoystick* j = Make();
    Press({540 + 100, 400});
    j->OnStickUP();
    // Only a floating ring is hidden on release; a fixed one clears its input and stays on screen.
    EXPECT_TRUE(j->background->object().activeSelf());
    EXPECT_EQ(j->Direction(), glm::vec2(0.0f));
}

}  // namespace
