// Touch input: start and end touch from the touch screen or the mouse, the steering setting
// read at each press, subscribers leaving during a raise, and the TouchControls wrapper.
#include "world/input_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/user_manager.h"
#include "platform/input/pointer.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {

// Checks how presses and releases reach subscribers of the input manager, and how the
// TouchControls wrapper hands its actions to a receiver. A simulated pointer event takes effect in
// the next frame; the manager then raises its start or end event, and the listeners append a line
// to this shared list. Tests compare those lines, so they cover order, position and time together.
// The last two tests use wrappers of their own, apart from the one the manager holds.
std::vector<std::string> g_heard;

// A subscriber like the player or the guide.
class Listener : public Component {
  public:
    std::string id;
    // When set, the listener unsubscribes inside its own callback, while OnStartTouch is still
    // being raised.
    bool leaveOnTouch = false;
    // Writes lines such as "player 300,700 @0.3500". Expected lines must use the same format, with
    // whole pixels and four decimals of time, as they are compared as text.
    void OnTouch(glm::vec2 pos, float time) {
        g_heard.push_back(fmt::format("{} {:.0f},{:.0f} @{:.4f}", id, pos.x, pos.y, time));
        if (leaveOnTouch) InputManager::Inst()->OnStartTouch.Remove(this, &Listener::OnTouch);
    }
    void OnEnd(glm::vec2 pos, float time) {
        g_heard.push_back(fmt::format("{} end {:.0f},{:.0f} @{:.4f}", id, pos.x, pos.y, time));
    }
};

class InputManagerTest : public EngineFixture {
  protected:
    // The list is a global and outlives each test, so it is emptied here. The manager needs one
    // frame before it reacts to presses; a test that pressed earlier would hear nothing.
    void SetUp() override {
        EngineFixture::SetUp();
        g_heard.clear();
        // The steering setting only, without the game flow's joystick.
        previousOwner = UserManager::SetJoystickOwner({});
        manager = InputManager::Inst();
        Frame();  // its first frame: the press subscriptions
    }
    // The owner is set through a static call and would carry over into later tests, so it is put
    // back before the engine is taken down.
    void TearDown() override {
        UserManager::SetJoystickOwner(previousOwner);
        EngineFixture::TearDown();
    }
    // The scene owns the new object; the pointer returned is only for subscribing and setting
    // flags.
    Listener* MakeListener(const std::string& id) {
        auto* l = SceneManager::Active().CreateObject(id)->AddComponent<Listener>();
        l->id = id;
        return l;
    }
    // Press, hold for `frames`, release; returns the time of the press frame.
    double Tap(glm::vec2 at, int frames = 1, PointerDevice d = PointerDevice::Touch) {
        // The press frame counts as the first of `frames`. With 20, one frame handles the press,
        // 19 more pass, and the release is handled in the next, 20 frames after the press.
        Pointers::Press(d, at);
        Frame();
        // Read right after the press frame, before the holding frames move the clock on.
        const double pressed = Time::time();
        Frames(frames - 1);
        Pointers::Release(d, at);
        Frame();
        return pressed;
    }
    UserManager::JoystickOwner previousOwner;
    InputManager* manager = nullptr;
};

TEST_F(InputManagerTest, StartTouchCarriesThePressTimeAndEndTouchTheReleaseTime) {
    Listener* player = MakeListener("player");
    manager->OnStartTouch.Add(player, &Listener::OnTouch);
    manager->OnEndTouch.Add(player, &Listener::OnEnd);
    const double pressed = Tap({300, 700}, 20);
    // The last frame inside Tap is the one that handles the release, so the clock still shows the
    // release time here. The next Tap would move it on.
    const double released = Time::time();
    const double mousePressed = Tap({10, 20}, 1, PointerDevice::Mouse);
    EXPECT_EQ(g_heard, (std::vector<std::string>{
                           fmt::format("player 300,700 @{:.4f}", pressed),
                           fmt::format("player end 300,700 @{:.4f}", released),
                           fmt::format("player 10,20 @{:.4f}", mousePressed),
                           fmt::format("player end 10,20 @{:.4f}", Time::time()),
                       }));
}

TEST_F(InputManagerTest, JoystickSteeringSilencesStartTouchButNotEndTouch) {
    Listener* player = MakeListener("player");
    manager->OnStartTouch.Add(player, &Listener::OnTouch);
    manager->OnEndTouch.Add(player, &Listener::OnEnd);
    // With joystick steering on, a press no longer raises OnStartTouch, but the release still
    // raises OnEndTouch, which leaves one line for the whole tap.
    UserManager::Inst()->UseJoystick(true);
    Tap({1, 2});
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_NE(g_heard[0].find("end"), std::string::npos);
    UserManager::Inst()->UseJoystick(false);  // read again at the next press
    Tap({1, 2});
    // One line from the first tap, plus a start and an end from the second.
    EXPECT_EQ(g_heard.size(), 3u);
}

TEST_F(InputManagerTest, ATapBeforeAnySubscriberIsNotReplayed) {
    Tap({5, 5});
    // Created after both the press and the release have been handled. The three frames that follow
    // would bring out a touch that had been kept back.
    Listener* late = MakeListener("late");
    manager->OnStartTouch.Add(late, &Listener::OnTouch);
    Frames(3);
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(InputManagerTest, OneTapReachesEveryoneAndTheGuideLeavesOnIt) {
    Listener* player = MakeListener("player");
    Listener* guide = MakeListener("guide");
    // The guide hears the first tap and leaves during it. That gives three lines for two taps:
    // player and guide for the first, the player alone for the second.
    guide->leaveOnTouch = true;
    manager->OnStartTouch.Add(player, &Listener::OnTouch);
    manager->OnStartTouch.Add(guide, &Listener::OnTouch);
    Tap({50, 60});
    Tap({70, 80});
    ASSERT_EQ(g_heard.size(), 3u);
    // Cut to the name and position, as the time at the end of the line does not matter here.
    // Subscribers are called in the order they were added, so the player comes first.
    EXPECT_EQ(g_heard[0].substr(0, 12), "player 50,60");
    EXPECT_EQ(g_heard[1].substr(0, 11), "guide 50,60");
    EXPECT_EQ(g_heard[2].substr(0, 12), "player 70,80");
}

TEST_F(InputManagerTest, TheCollectionFollowsTheManagersEnabledFlag) {
    Listener* player = MakeListener("player");
    manager->OnStartTouch.Add(player, &Listener::OnTouch);
    manager->setEnabled(false);
    // Disabling the manager also switches off its touch actions, which is why the tap below
    // reaches nobody.
    EXPECT_FALSE(manager->touchControls()->Touch().enabled());
    Tap({1, 1});
    EXPECT_TRUE(g_heard.empty());
    manager->setEnabled(true);
    Tap({1, 1});
    // The subscription survives the pause: the player is heard again without being added anew.
    // Only start touches are subscribed, so one tap gives one line.
    EXPECT_EQ(g_heard.size(), 1u);
}

// Records which receiver heard which action phase.
struct Receiver : ITouchActions {
    Receiver(std::string i, std::vector<std::string>* o) : id(std::move(i)), out(o) {}
    std::string id;
    // Points to a list owned by the test. Both receivers write to the same one, so the id in front
    // tells them apart.
    std::vector<std::string>* out;
    void OnTouchInput(const InputAction::CallbackContext&) override {
        out->push_back(id + ":input");
    }
    void OnTouchPress(const InputAction::CallbackContext& c) override {
        // Only the Started phase is marked; any other phase of the press is written as plain
        // ":press".
        out->push_back(id + (c.phase == InputAction::Phase::Started ? ":press started" : ":press"));
    }
    void OnTouchPosition(const InputAction::CallbackContext&) override {
        out->push_back(id + ":position");
    }
};

TEST_F(InputManagerTest, TouchControlsWrapTheDefinitionAndMoveCallbacksBetweenReceivers) {
    TouchControls controls;
    EXPECT_EQ(controls.actions().size(), 3u);
    EXPECT_TRUE(controls.Contains(*controls.m_Touch_TouchPress));
    // Membership goes by the action object and not by its name: the manager's wrapper has an
    // action of the same name, yet it belongs to another collection.
    EXPECT_FALSE(controls.Contains(*manager->touchControls()->m_Touch_TouchPress));
    EXPECT_TRUE(controls.controlSchemes().empty());
    EXPECT_EQ(&controls.Touch().TouchPosition(), controls.m_Touch_TouchPosition);
    EXPECT_EQ(controls.m_Touch_TouchPress->bindings().size(), 2u);

    std::vector<std::string> heard;
    Receiver a("a", &heard), b("b", &heard);
    controls.Enable();
    controls.Touch().SetCallbacks(&a);
    Pointers::Press(PointerDevice::Mouse, {3, 4});
    Frame();
    // Searched for rather than compared, because the same press may also produce input and
    // position lines.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "a:press started"), heard.end());
    heard.clear();
    controls.Touch().SetCallbacks(&b);  // a is taken off every phase
    Pointers::Release(PointerDevice::Mouse, {3, 4});
    Pointers::Move(PointerDevice::Mouse, {9, 9});
    Frame();
    ASSERT_FALSE(heard.empty());
    // The press began while a was set, but its release must already go to b. The first letter of a
    // line is the receiver's id.
    for (const std::string& h : heard) EXPECT_EQ(h[0], 'b') << h;
    controls.Touch().SetCallbacks(nullptr);
    heard.clear();
    Tap({1, 1}, 1, PointerDevice::Mouse);
    EXPECT_TRUE(heard.empty());

    controls.Dispose();
    // Disposing drops the actions, and asking for one afterwards throws instead of using a null
    // pointer.
    EXPECT_EQ(controls.asset, nullptr);
    EXPECT_THROW(controls.Touch().TouchPress(), std::logic_error);
}

TEST_F(InputManagerTest, ADefinitionWithoutTheTouchMapOrAnActionFails) {
    EXPECT_THROW(TouchControls(R"({"maps":[{"name":"Other","actions":[]}]})", "other.json"),
                 InputLookupError);
    // Written out instead of EXPECT_THROW because the message is checked too: it has to name the
    // action that was not found. FAIL is reached only if the constructor returns without throwing.
    try {
        TouchControls(
            R"({"maps":[{"name":"Touch","actions":[{"name":"TouchInput","type":"pass-through"},
                         {"name":"TouchPress","type":"button"}]}]})",
            "partial.json");
        FAIL();
    } catch (const InputLookupError& e) {
        EXPECT_NE(std::string(e.what()).find("TouchPosition"), std::string::npos) << e.what();
    }
}

}  // namespace
