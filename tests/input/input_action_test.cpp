// Action maps over the pointer devices: phases of button, value and pass-through actions,
// callback contexts, enabling and disabling, changes made from inside callbacks, and errors in
// definition texts.
#include "platform/input/input_action.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/log.h"
#include "platform/input/pointer.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {

// TouchPress has one binding per device, and they differ on purpose. The touch binding carries the
// pressAndRelease interaction and performs twice per press, while the plain mouse binding performs
// once. The tests' event counts rest on this, as the mask test rests on the group names.
const char* kTouchDefinition = R"js({
  "name": "TouchControls",
  "maps": [ { "name": "Touch",
    "actions": [ { "name": "TouchInput", "type": "pass-through" },
                 { "name": "TouchPress", "type": "button" },
                 { "name": "TouchPosition", "type": "value" } ],
    "bindings": [
      { "action": "TouchPosition", "path": "<Touchscreen>/primaryTouch/position" },
      { "action": "TouchPosition", "path": "<Mouse>/position" },
      { "action": "TouchInput", "path": "<Touchscreen>/primaryTouch" },
      { "action": "TouchInput", "path": "<Pointer>/press" },
      { "action": "TouchPress", "path": "<Touchscreen>/primaryTouch/press",
        "interactions": "press(behavior=pressAndRelease)", "groups": "Touch" },
      { "action": "TouchPress", "path": "<Mouse>/leftButton", "groups": "Desktop" } ] } ] })js";

const char* phaseName(InputAction::Phase p) {
    switch (p) {
        case InputAction::Phase::Started:
            return "started";
        case InputAction::Phase::Performed:
            return "performed";
        case InputAction::Phase::Canceled:
            return "canceled";
        default:
            return "other";
    }
}

class InputActionTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The collection is left disabled here, because one test checks what happens before
        // Enable. Each test enables it at the point it needs.
        controls = InputActionCollection::FromJson(kTouchDefinition, "touch.json");
        // FindAction takes either "Map/Action" or the bare action name. Both pointers refer to
        // actions owned by controls, so they dangle once controls is reset.
        press = &controls->FindAction("Touch/TouchPress");
        position = &controls->FindAction("TouchPosition");
        Frame();
    }
    // Records every phase of `a` as "name:phase@start/time".
    void Record(InputAction& a) {
        // All three events write to the one log, so a test can check the order across phases as
        // well as the count. The callbacks capture the fixture, whose log they fill.
        for (auto* ev : {&a.started, &a.performed, &a.canceled})
            ev->Subscribe([this](const InputAction::CallbackContext& c) {
                // Times are rounded to three decimals, and expected strings are built with the
                // same format, so small floating-point differences do not break a comparison.
                log.push_back(fmt::format("{}:{}@{:.3f}/{:.3f}", c.action->name(),
                                          phaseName(c.phase), c.startTime, c.time));
            });
    }

    std::unique_ptr<InputActionCollection> controls;
    InputAction* press = nullptr;
    InputAction* position = nullptr;
    std::vector<std::string> log;
};

TEST_F(InputActionTest, TouchPressStartsAtThePressAndCancelsAtTheReleaseWithItsStartTime) {
    controls->Enable();
    Record(*press);
    // The press is queued now but handled by the next Frame, whose time is one step later.
    const double pressedAt = Time::time() + kStep;
    Pointers::Press(PointerDevice::Touch, {100, 200});
    Frame();
    // With the 29 held frames and the release frame, the release comes 30 frames after the press.
    // That keeps startTime and time clearly apart in the last two entries.
    Frames(29);
    Pointers::Release(PointerDevice::Touch, {100, 200});
    Frame();
    const double releasedAt = Time::time();
    // The press interaction fires performed on both press and release.
    EXPECT_EQ(log, (std::vector<std::string>{
                       fmt::format("TouchPress:started@{:.3f}/{:.3f}", pressedAt, pressedAt),
                       fmt::format("TouchPress:performed@{:.3f}/{:.3f}", pressedAt, pressedAt),
                       fmt::format("TouchPress:performed@{:.3f}/{:.3f}", pressedAt, releasedAt),
                       fmt::format("TouchPress:canceled@{:.3f}/{:.3f}", pressedAt, releasedAt)}));
    // Cancelling is not disabling: the action goes back to Waiting, ready for another press.
    EXPECT_EQ(press->phase(), InputAction::Phase::Waiting);
}

TEST_F(InputActionTest, PositionIsReadableFromThePressCallbackForEitherDevice) {
    controls->Enable();
    std::vector<glm::vec2> seen;
    // The position is read inside the press callback, so position must already hold the value of
    // the press that is being reported, even when both arrive in the same frame.
    press->started.Subscribe([&](const InputAction::CallbackContext&) {
        seen.push_back(position->ReadValue<glm::vec2>());
    });
    Pointers::Press(PointerDevice::Touch, {10, 20});
    Frame();
    Pointers::Release(PointerDevice::Touch, {10, 20});
    // The mouse gets to its place one frame before its button goes down, so the second reading
    // must come from the mouse and not from the earlier touch.
    Pointers::Move(PointerDevice::Mouse, {300, 400});
    Frame();
    Pointers::Press(PointerDevice::Mouse, {300, 400});
    Frame();
    EXPECT_EQ(seen, (std::vector<glm::vec2>{{10, 20}, {300, 400}}));
    // The mouse button has not been released, so the button action still reads 1. Asking it for a
    // vector is a type mismatch and throws instead of returning zero.
    EXPECT_FLOAT_EQ(press->ReadValue<float>(), 1.0f);
    EXPECT_THROW(press->ReadValue<glm::vec2>(), std::logic_error);
}

TEST_F(InputActionTest, HeldPressStartsOnceAndSecondDeviceDoesNotRestartIt) {
    controls->Enable();
    Record(*press);
    Pointers::Press(PointerDevice::Touch, {1, 1});
    Frame();
    Pointers::Press(PointerDevice::Mouse, {2, 2});  // still held: no new start
    Frame();
    Pointers::Release(PointerDevice::Touch, {1, 1});  // the mouse still holds it
    Frame();
    // The two entries are started and performed from the touch. Neither the mouse press nor the
    // touch release may add anything while one control still holds the action.
    ASSERT_EQ(log.size(), 2u);
    Pointers::Release(PointerDevice::Mouse, {2, 2});
    Frame();
    ASSERT_EQ(log.size(), 4u);  // the touch binding that started it also performs on release
    EXPECT_NE(log.back().find("canceled"), std::string::npos);
}

TEST_F(InputActionTest, PressAndReleaseInOneFrameStillStartsAndCancels) {
    controls->Enable();
    Record(*press);
    // Both events are queued before a single Frame. The button is up before and after that frame,
    // so comparing only the end states of frames would miss the press.
    Pointers::Press(PointerDevice::Mouse, {5, 5});
    Pointers::Release(PointerDevice::Mouse, {5, 5});
    Frame();
    ASSERT_EQ(log.size(), 3u);  // the mouse binding has no interaction: performed at the press only
    EXPECT_NE(log[0].find("started"), std::string::npos);
    EXPECT_NE(log[2].find("canceled"), std::string::npos);
}

TEST_F(InputActionTest, ValueAndPassThroughPhases) {
    controls->Enable();
    Record(*position);
    InputAction& any = controls->FindAction("TouchInput");
    Record(any);
    // The first move leaves the zero position, which gives started and performed. A return to
    // exactly {0, 0} counts as the default value and gives canceled.
    Pointers::Move(PointerDevice::Mouse, {50, 60});
    Frame();
    Pointers::Move(PointerDevice::Mouse, {50, 60});  // no change: nothing
    Frame();
    Pointers::Move(PointerDevice::Mouse, {0, 0});
    Frame();
    std::vector<std::string> phases;
    // Cuts each entry at '@' so that only name and phase are compared, not the times.
    for (const std::string& l : log) phases.push_back(l.substr(0, l.find('@')));
    EXPECT_EQ(phases, (std::vector<std::string>{"TouchPosition:started", "TouchPosition:performed",
                                                "TouchPosition:canceled"}));
    log.clear();
    // The press is made at {0, 0} so that the position stays at its default and logs nothing. The
    // single entry also shows that a pass-through action performs without a started phase.
    Pointers::Press(PointerDevice::Mouse, {0, 0});
    Frame();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, log[0].find('@')), "TouchInput:performed");
}

TEST_F(InputActionTest, NothingBeforeEnableAndDisableCancelsWhatIsUnderWay) {
    Record(*press);
    Pointers::Press(PointerDevice::Touch, {1, 1});
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(press->ReadValue<float>(), 0.0f);
    // The early press is let go before Enable, so the press that follows is a new one and not a
    // control already held when the map came on.
    Pointers::Release(PointerDevice::Touch, {1, 1});
    Frame();
    controls->Enable();
    Pointers::Press(PointerDevice::Touch, {1, 1});
    Frame();
    ASSERT_EQ(log.size(), 2u);
    // Disable raises canceled during the call itself, since no Frame runs before the check. The
    // count goes from 2 to 3, not 4: unlike a real touch release, it adds no second performed.
    controls->Disable();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log.back().find("canceled"), std::string::npos);
    EXPECT_EQ(press->phase(), InputAction::Phase::Disabled);
    EXPECT_FALSE(controls->enabled());
}

TEST_F(InputActionTest, BindingMaskAndDevicesLimitTheControls) {
    controls->Enable();
    Record(*press);
    // The mask is compared with the bindings' groups. The touch binding is in "Touch", so under
    // "Desktop" a touch press must not reach the action.
    controls->bindingMask = "Desktop";
    Pointers::Press(PointerDevice::Touch, {1, 1});
    Frame();
    EXPECT_TRUE(log.empty());
    // No Frame follows directly, so this release is handled together with the mouse press, after
    // the mask is lifted and the device list set. It must log nothing either.
    Pointers::Release(PointerDevice::Touch, {1, 1});
    controls->bindingMask.reset();
    // With the mask cleared both groups count again, and the device list alone keeps the mouse
    // out.
    controls->devices = std::vector<PointerDevice>{PointerDevice::Touch};
    Pointers::Press(PointerDevice::Mouse, {1, 1});
    Frame();
    EXPECT_TRUE(log.empty());
    Pointers::Press(PointerDevice::Touch, {1, 1});
    Frame();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputActionTest, CallbacksMayUnsubscribeDisableOrFreeTheCollection) {
    controls->Enable();
    std::vector<std::string> calls;
    uint64_t first = 0;
    // The id is known only after Subscribe returns, so the callback captures the variable by
    // reference and reads it when it runs. Removing itself in the middle of a dispatch must not
    // make the next subscriber be skipped.
    first = press->started.Subscribe([&](const InputAction::CallbackContext&) {
        calls.push_back("first");
        press->started.Unsubscribe(first);
    });
    press->started.Subscribe([&](const InputAction::CallbackContext&) {
        calls.push_back("second");
        // This destroys the action whose event is being raised, with its performed phase still to
        // come in the same frame. From here on press and position dangle, and the test does not
        // touch them again.
        controls.reset();  // the game may dispose of the collection from a callback
    });
    Pointers::Press(PointerDevice::Touch, {1, 1});
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // The touch is released after the collection is gone, so later pointer events must no longer
    // reach it.
    Pointers::Release(PointerDevice::Touch, {1, 1});
    Frames(2);  // no access to the freed maps
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(InputActionTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
    controls->Enable();
    bool reached = false;
    press->started.Subscribe(
        [](const InputAction::CallbackContext&) { throw std::runtime_error("boom"); });
    // Subscribed after the throwing callback, so it is reached only if the dispatch carries on
    // past the exception.
    press->started.Subscribe([&](const InputAction::CallbackContext&) { reached = true; });
    // Emptied first, so the last line checked below comes from this press.
    Log::ClearRecent();
    Pointers::Press(PointerDevice::Touch, {1, 1});
    Frame();
    EXPECT_TRUE(reached);
    ASSERT_FALSE(Log::Recent().empty());
    // The log line has to carry both the action's full "map/action" name and the exception's text.
    EXPECT_NE(Log::Recent().back().find("Touch/TouchPress"), std::string::npos);
    EXPECT_NE(Log::Recent().back().find("boom"), std::string::npos);
}

TEST_F(InputActionTest, LookupsOfMissingNamesThrowNamingThem) {
    EXPECT_THROW(controls->FindMap("Keyboard"), InputLookupError);
    try {
        controls->FindAction("Touch/Jump");
        // FAIL records the failure and returns from the test, so it is reached only when the
        // lookup did not throw.
        FAIL();
    } catch (const InputLookupError& e) {
        // The quoted name is the missing part alone: the map "Touch" exists, so the message must
        // point at "Jump" and not only at the whole path.
        EXPECT_NE(std::string(e.what()).find("\"Jump\""), std::string::npos);
    }
    EXPECT_TRUE(controls->Contains(*press));
    EXPECT_EQ(controls->actions().size(), 3u);
}

TEST(InputDefinitionTest, MalformedDefinitionsNameTheSourceAndPlace) {
    // Each row pairs a broken text with a fragment its error must contain. For well-formed JSON
    // that is the zero-based path of the offending field; the first row is cut off in mid-array,
    // so only the source name is expected. A repeated name is reported at its second use,
    // actions[1].
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"{ \"maps\": [", "bad.json"},
        {"{ \"name\": \"X\" }", "maps"},
        {R"({"maps":[{"name":"M","actions":[{"name":"A","type":"lever"}]}]})",
         "maps[0].actions[0].type"},
        {R"({"maps":[{"name":"M","actions":[{"name":"A","type":"button"},{"name":"A","type":"button"}]}]})",
         "maps[0].actions[1].name"},
        {R"({"maps":[{"name":"M","actions":[{"name":"A","type":"button",
             "bindings":[{"path":"<Gamepad>/a"}]}]}]})",
         "maps[0].actions[0].bindings[0].path"},
        {R"({"maps":[{"name":"M","actions":[{"name":"A","type":"button"}],
             "bindings":[{"action":"B","path":"<Mouse>/leftButton"}]}]})",
         "maps[0].bindings[0].action"},
        {R"({"maps":[{"name":"M","actions":[{"name":"A","type":"button"}],
             "bindings":[{"action":"A","path":"<Mouse>/leftButton","interactions":"hold"}]}]})",
         "maps[0].bindings[0].interactions"},
    };
    for (const Case& c : cases) {
        try {
            InputActionCollection::FromJson(c.text, "bad.json");
            // A non-fatal failure, so one wrongly accepted text does not keep the remaining rows
            // from being checked.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputDefinitionError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.where), std::string::npos) << msg;
        }
    }
}

}  // namespace
