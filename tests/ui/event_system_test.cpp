// The event system: hit testing order, clicks, drags, releases, consumed presses, errors.
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/time/frame_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
// Shared by the recorders and the button handlers, so one list shows the order of events across
// objects. It outlives each test, which is why SetUp clears it.
std::vector<std::string> g_log;

// Records every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IDragHandler {
  public:
    std::string id;
    // False asks for drags that begin with the first move, however small.
    bool threshold = true;
    // One entry per OnDrag call, so a test can check how movement is split between events.
    std::vector<glm::vec2> dragDeltas;
    void OnPointerDown(PointerEventData&) override { g_log.push_back(id + ":down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back(id + ":up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back(id + ":click"); }
    void OnBeginDrag(PointerEventData&) override { g_log.push_back(id + ":begin"); }
    void OnDrag(PointerEventData& e) override {
        g_log.push_back(id + ":drag");
        dragDeltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { g_log.push_back(id + ":end"); }
    bool UseDragThreshold() const override { return threshold; }
};

class EventSystemTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        g_log.clear();
        canvas = MakeCanvas();
    }
    // An image (raycast target) with a rectangle centred at `pos` (canvas units from the centre).
    Image* MakeImage(SceneObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        // The rectangle comes first, as the image is added to the object that MakeRect creates.
        return MakeRect(parent, name, pos, size)->object().AddComponent<Image>();
    }
    Button* MakeButton(SceneObject* parent, const std::string& name, glm::vec2 pos,
                       glm::vec2 size) {
        // The image gives the button an area that the raycast can hit.
        Image* img = MakeImage(parent, name, pos, size);
        auto* b = img->object().AddComponent<Button>();
        // The name is captured by copy, because the handler runs long after the caller's string
        // may be gone.
        b->onClick.Add([name] { g_log.push_back(name + ":clicked"); });
        return b;
    }
    // Stands in "none" for a null result, so a miss can be compared like a name.
    static std::string HitName(glm::vec2 screen) {
        Graphic* g = EventSystem::Raycast(screen);
        return g ? g->object().name : "none";
    }
    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, TopMostRaycastTargetIsHitFirst) {
    SceneObject* root = &canvas->object();
    Image* a = MakeImage(root, "A", {0, 0}, {400, 400});
    MakeImage(&a->object(), "A child", {100, 0}, {200, 100});
    MakeImage(root, "B", {150, 0}, {200, 200});
    Image* hidden = MakeImage(root, "Hidden", {0, 0}, {100, 100});
    // Hidden, Off and Ghost leave the hit test in three ways: an inactive object, a disabled
    // component and a cleared raycast flag. Off and Ghost sit over parts of A that nothing else
    // covers, so A must be hit through them.
    hidden->object().SetActive(false);
    Image* off = MakeImage(root, "Off", {-150, 150}, {60, 60});
    off->setEnabled(false);
    Image* ghost = MakeImage(root, "Ghost", {-150, -150}, {60, 60});
    ghost->raycastTarget = false;
    auto* text =
        MakeRect(&a->object(), "Text", {-150, 0}, {60, 60})->object().AddComponent<Label>();
    (void)text;  // labels are not raycast targets by default

    // Screen centre is (540, 960); scale 1. A spans x 340..740, y 760..1160; its child
    // x 540..740, y 910..1010; B x 590..790, y 860..1060.
    struct Case {
        // Screen points, with y growing upwards: Off at (-150, 150) from the centre lies around
        // (390, 1110).
        glm::vec2 at;
        const char* hit;
    } cases[] = {
        {{450, 960}, "A"},        // A only
        {{560, 960}, "A child"},  // the child is drawn after its parent
        {{640, 960}, "B"},        // B is a later sibling than A and its child
        {{630, 1000}, "B"},      {{600, 900}, "B"}, {{700, 1100}, "A"},  // above B, inside A
        {{390, 1110}, "A"},                                              // under the disabled image
        {{390, 810}, "A"},  // under the non-target image
        {{390, 960}, "A"},  // under the label
        {{100, 100}, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitName(c.at), c.hit) << c.at.x << "," << c.at.y;
    // A child is on top of its parent where no later sibling covers it.
    auto* b = root->FindChild("B");
    // With B gone, (640, 960) is inside both A and its child, and the child wins.
    b->SetActive(false);
    EXPECT_EQ(HitName({640, 960}), "A child");
}

TEST_F(EventSystemTest, HigherSortOrderCanvasesAreOnTop) {
    Canvas* over = MakeCanvas("Over");
    over->sortOrder = 5;
    over->setEnabled(false);
    over->setEnabled(true);  // the order is read when a canvas is enabled
    MakeImage(&over->object(), "Top", {0, 0}, {100, 100});
    // Bottom is created after Top but still lies under it, so the canvas order outranks the order
    // of creation.
    MakeImage(&canvas->object(), "Bottom", {0, 0}, {300, 300});
    EXPECT_EQ(HitName({540, 960}), "Top");
    // x is 660 here: past Top's right edge at 590, but inside Bottom, which reaches 690.
    EXPECT_EQ(HitName({540 + 120, 960}), "Bottom");
    ASSERT_EQ(Canvas::All().size(), 2u);
    // The list runs from bottom to top, so the canvas with the highest order comes last.
    EXPECT_EQ(Canvas::All().back(), over);
}

// Yes covers x 240..440 and No covers 640..840, both at y 910..1010. A release over No after a
// press on Yes must click neither button.
TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    SceneObject* root = &canvas->object();
    MakeButton(root, "Yes", {-200, 0}, {200, 100});
    MakeButton(root, "No", {200, 0}, {200, 100});
    Tap({340, 960});
    EXPECT_EQ(g_log, (std::vector<std::string>{"Yes:clicked"}));
    g_log.clear();
    Pointers::Press(PointerDevice::Touch, {340, 960});
    Frame();
    Pointers::Release(PointerDevice::Touch, {740, 960});  // released over the other button
    Frame();
    Pointers::Press(PointerDevice::Touch, {340, 960});
    Frame();
    Pointers::Release(PointerDevice::Touch, {100, 100});  // released over nothing
    Frame();
    EXPECT_TRUE(g_log.empty());
    // Press and release within one frame still clicks once.
    Pointers::Press(PointerDevice::Mouse, {740, 960});
    // Both calls come before a frame runs, so the event system has to handle the pair from one
    // frame's input without losing the press.
    Pointers::Release(PointerDevice::Mouse, {740, 960});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"No:clicked"}));
}

TEST_F(EventSystemTest, AClickOnAChildGoesToTheButtonAbove) {
    Button* b = MakeButton(&canvas->object(), "Choice", {0, 0}, {600, 150});
    auto* text = MakeRect(&b->object(), "Text", {0, 0}, {500, 100})->object().AddComponent<Label>();
    // Makes the label the topmost hit. It has no click handler, so the click has to climb to the
    // button on its parent.
    text->raycastTarget = true;
    Tap({540, 960});
    EXPECT_EQ(g_log, (std::vector<std::string>{"Choice:clicked"}));
}

// The two ways of switching a button off are tried one at a time, and the last tap shows that the
// button recovers from both.
TEST_F(EventSystemTest, NotInteractableOrDisabledButtonsDoNotClick) {
    Button* b = MakeButton(&canvas->object(), "B", {0, 0}, {200, 200});
    b->setInteractable(false);
    Tap({540, 960});
    b->setInteractable(true);
    b->setEnabled(false);
    Tap({540, 960});
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(EventSystem::PressConsumed(PointerDevice::Touch))
        << "the image still takes the press";
    b->setEnabled(true);
    Tap({540, 960});
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:clicked"}));
}

TEST_F(EventSystemTest, PressedButtonsTintTheirImage) {
    Button* b = MakeButton(&canvas->object(), "B", {0, 0}, {200, 200});
    Image* img = b->object().GetComponent<Image>();
    Pointers::Press(PointerDevice::Touch, {540, 960});
    Frame();
    EXPECT_TRUE(b->pressed());
    // Pressing changes tint and leaves color alone, so a colour set by the game needs no saving
    // and restoring.
    EXPECT_EQ(img->tint, b->pressedColor);
    EXPECT_EQ(img->color, Color::White()) << "the colour the game set stays";
    Pointers::Release(PointerDevice::Touch, {540, 960});
    Frame();
    EXPECT_EQ(img->tint, Color::White());
    b->setInteractable(false);
    // No frame runs in between: setInteractable applies the disabled tint at once.
    EXPECT_EQ(img->tint, b->disabledColor);
}

TEST_F(EventSystemTest, DragsBeginAfterTheThresholdAndCarryDeltas) {
    Image* img = MakeImage(&canvas->object(), "Pad", {0, 0}, {600, 600});
    auto* r = img->object().AddComponent<Recorder>();
    r->id = "pad";
    Pointers::Press(PointerDevice::Touch, {540, 960});
    Frame();
    Pointers::Move(PointerDevice::Touch, {545, 960});  // 5 px: below the threshold
    Frame();
    Pointers::Move(PointerDevice::Touch, {552, 960});
    // Two moves within one frame stay two drag events, with deltas (7, 0) and (0, 30), instead of
    // being merged.
    Pointers::Move(PointerDevice::Touch, {552, 990});
    Frame();
    Pointers::Release(PointerDevice::Touch, {560, 990});
    Frame();
    // The release point differs from the last move, so it brings a last drag before the up. The
    // click still comes after a drag, since press and release are on the same object.
    EXPECT_EQ(g_log, (std::vector<std::string>{"pad:down", "pad:begin", "pad:drag", "pad:drag",
                                               "pad:drag", "pad:up", "pad:click", "pad:end"}));
    // The first delta is 552 - 545 = 7, counted from the last position and not from the press at
    // 540; the 5 pixels below the threshold are never delivered.
    EXPECT_EQ(r->dragDeltas, (std::vector<glm::vec2>{{7, 0}, {0, 30}, {8, 0}}));
}

TEST_F(EventSystemTest, AJoystickLikeHandlerDragsFromTheFirstMove) {
    Image* img = MakeImage(&canvas->object(), "Stick", {0, 0}, {300, 300});
    auto* r = img->object().AddComponent<Recorder>();
    r->id = "stick";
    r->threshold = false;
    Pointers::Press(PointerDevice::Touch, {540, 960});
    Frame();
    // One pixel is enough here, since UseDragThreshold returns false.
    Pointers::Move(PointerDevice::Touch, {541, 960});
    Frame();
    // Dragging off the stick keeps the drag going.
    Pointers::Move(PointerDevice::Touch, {1000, 1500});
    Frame();
    // The stick ends at x 690, so this release is off it: up and end still arrive, but no click.
    // The position equals the last move, so there is no extra drag either.
    Pointers::Release(PointerDevice::Touch, {1000, 1500});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"stick:down", "stick:begin", "stick:drag",
                                               "stick:drag", "stick:up", "stick:end"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentCancelsThePressOfTheChild) {
    Image* panel = MakeImage(&canvas->object(), "Panel", {0, 0}, {800, 800});
    auto* r = panel->object().AddComponent<Recorder>();
    r->id = "panel";
    MakeButton(&panel->object(), "Child", {0, 0}, {200, 200});
    Pointers::Press(PointerDevice::Touch, {540, 960});
    Frame();
    // y 1000 is still on the button, which spans 860..1060. It is therefore the panel's drag that
    // cancels the press, not leaving the button.
    Pointers::Move(PointerDevice::Touch, {540, 1000});
    Frame();
    Pointers::Release(PointerDevice::Touch, {540, 960});  // back over the button: still no click
    Frame();
    // The panel logs neither down nor up, because the press belonged to the child. The second drag
    // comes from the release point, 40 units back.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"panel:begin", "panel:drag", "panel:drag", "panel:end"}));
}

TEST_F(EventSystemTest, PressesOnTheUiAreConsumed) {
    MakeButton(&canvas->object(), "B", {0, 0}, {200, 200});
    Pointers::Press(PointerDevice::Touch, {540, 960});
    Frame();
    EXPECT_TRUE(EventSystem::PressConsumed(PointerDevice::Touch));
    EXPECT_TRUE(EventSystem::IsPointerOverUI(PointerDevice::Touch));
    // Consumption is kept per device: a touch on the UI says nothing about the mouse.
    EXPECT_FALSE(EventSystem::PressConsumed(PointerDevice::Mouse));
    Pointers::Release(PointerDevice::Touch, {540, 960});
    Frame();
    Pointers::Press(PointerDevice::Touch, {100, 100});
    Frame();
    // A new press on empty screen replaces the earlier answer, so game input can use it.
    EXPECT_FALSE(EventSystem::PressConsumed(PointerDevice::Touch));
    EXPECT_FALSE(EventSystem::IsOverUI({100, 100}));
    EXPECT_TRUE(EventSystem::IsOverUI({540, 960}));
}

// Game input reading presses earlier in the input phase than the event system.
struct EarlyReader : FrameSystem {
    // One entry for each frame in which a touch press begins; other frames add nothing.
    std::vector<bool> seen;
    void Run(Phase) override {
        if (Pointers::Touch().pressedThisFrame)
            seen.push_back(EventSystem::PressConsumed(PointerDevice::Touch));
    }
};

TEST_F(EventSystemTest, PressConsumedIsRightBeforeTheEventSystemRuns) {
    MakeButton(&canvas->object(), "B", {0, 0}, {200, 200});
    EarlyReader early;
    FrameLoop::Add(Phase::Input, &early, 0);
    Tap({540, 960});
    // A miss between two hits exposes a stale answer: a reader given the previous press's result
    // would not see true, false, true.
    Tap({100, 100});
    Tap({540, 960});
    // The loop holds a pointer to this local object, so it has to be removed before the test
    // returns.
    FrameLoop::Remove(&early);
    EXPECT_EQ(early.seen, (std::vector<bool>{true, false, true}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndInputGoesOn) {
    Button* b = MakeButton(&canvas->object(), "Broken", {0, 0}, {200, 200});
    // Drops the handler MakeButton added, so that the log can hold only the second handler's
    // entries.
    b->onClick.RemoveAll();
    b->onClick.Add([] { throw std::out_of_range("index 7 outside the table"); });
    b->onClick.Add([] { g_log.push_back("second handler"); });
    Tap({540, 960});
    EXPECT_TRUE(
        LogHas("error in click handler of Button (Canvas/Broken): index 7 outside the table"));
    // The exception stops only the handler that threw; the next one on the same event still runs.
    EXPECT_EQ(g_log, (std::vector<std::string>{"second handler"}));
    Tap({540, 960});
    // The list wasn't cleared, so two entries mean the second tap got through as well.
    EXPECT_EQ(g_log.size(), 2u);
}

TEST_F(EventSystemTest, ADestroyedWindowsHandlersNeverRun) {
    Button* b = MakeButton(&canvas->object(), "Close", {0, 0}, {200, 200});
    auto* owner =
        MakeRect(&canvas->object(), "Window", {0, 0}, {1, 1})->object().AddComponent<Recorder>();
    // The second argument ties the handler to its owner; the handler MakeButton added has none.
    b->onClick.Add([] { g_log.push_back("window handler"); }, owner);
    Destroy(&owner->object());
    Frame();
    Tap({540, 960});
    // The button outlives the window, so its own handler still runs while the one tied to the
    // destroyed owner is left out.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Close:clicked"}));
}
}  // namespace
