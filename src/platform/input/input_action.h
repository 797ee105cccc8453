// Input actions built from a definition text: a collection holds named maps, a map holds named
// actions, an action is bound to controls of the pointer devices.
//
//   { "name": "TouchControls",
//     "maps": [ { "name": "Touch",
//       "actions": [ { "name": "TouchPress", "type": "button" },
//                    { "name": "TouchPosition", "type": "value" } ],
//       "bindings": [ { "action": "TouchPress", "path": "<Touchscreen>/primaryTouch/press",
//                       "interactions": "press(behavior=pressAndRelease)" },
//                     { "action": "TouchPress", "path": "<Mouse>/leftButton" },
//                     { "action": "TouchPosition", "path": "<Touchscreen>/primaryTouch/position" },
//                     { "action": "TouchPosition", "path": "<Mouse>/position" } ] } ] }
//
// Bindings may also sit inside their action ("bindings": [{"path": ...}]). Control paths:
// <Touchscreen>/primaryTouch (press and position), <Touchscreen>/primaryTouch/press,
// <Touchscreen>/primaryTouch/position, <Mouse>/leftButton, <Mouse>/position, <Pointer>/press
// and <Pointer>/position (either device). An optional "groups" text on a binding is matched
// by the collection's binding mask.
//
// Phases, evaluated at the input phase of each frame for every pointer event in order:
//   button        started when a bound control is pressed (none was), performed at the press
//                 (interaction press with behaviour pressOnly or pressAndRelease, or no
//                 interaction) and/or at the release (releaseOnly or pressAndRelease), and
//                 cancelled when the last bound control is released.
//   value         started and performed when its value leaves zero, performed on each change,
//                 cancelled when it returns to zero. Its value is that of the bound control
//                 that changed last (touch position after a touch, mouse position after the
//                 mouse).
//   pass-through  performed on every change of a bound control.
// Disabling a map cancels its actions that are under way. Callback contexts carry the time
// the action started and the time of the phase (the frame's time since start).
//
// A malformed definition throws InputDefinitionError naming the source and the place; looking
// up a missing map or action throws InputLookupError naming what was asked for.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/event.h"
#include "platform/input/pointer.h"
#include "platform/scene/ref.h"

namespace engine {

class InputAction;
class InputActionMap;
class InputActionCollection;

class InputDefinitionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
class InputLookupError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// A control of a pointer device that a binding reads.
enum class InputControl {
    TouchAny,
    TouchPress,
    TouchPosition,
    MouseLeft,
    MousePosition,
    PointerPress,
    PointerPosition
};

struct InputBinding {
    std::string path;
    InputControl control = InputControl::PointerPress;
    std::string groups;
    enum class Press { None, PressOnly, ReleaseOnly, PressAndRelease } press = Press::None;
};

class InputAction {
  public:
    enum class Type { Button, Value, PassThrough };
    enum class Phase { Disabled, Waiting, Started, Performed, Canceled };

    // What a phase callback receives.
    struct CallbackContext {
        InputAction* action = nullptr;
        Phase phase = Phase::Waiting;
        double startTime = 0.0;                 // when the action started (a press began)
        double time = 0.0;                      // when this phase happened
        const InputBinding* binding = nullptr;  // the binding whose control drove the phase
        float pressValue = 0.0f;
        glm::vec2 positionValue{0.0f};
        bool hasPress = false, hasPosition = false;

        // The control's value: float (a press, 0 or 1) or glm::vec2 (a position). Asking for a
        // kind the control does not have throws std::logic_error naming the action.
        template <class T>
        T ReadValue() const;
    };

    Event<const CallbackContext&> started;
    Event<const CallbackContext&> performed;
    Event<const CallbackContext&> canceled;

    const std::string& name() const { return name_; }
    Type type() const { return type_; }
    Phase phase() const { return phase_; }
    bool enabled() const;
    InputActionMap& map() const { return *map_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    // "Touch/TouchPress".
    std::string fullName() const;

    // The action's current value (zero while disabled): a button's press as 0 or 1, a value
    // action's last changed control, a pass-through's last control. Throws std::logic_error
    // for a kind the action's controls do not have.
    template <class T>
    T ReadValue() const;

  private:
    friend class InputActionMap;
    friend class InputActionCollection;
    friend class InputActionSystem;
    friend class InputDefinitionReader;
    void onEnable();
    void onDisable();
    void process(const PointerEvent& e);
    // A button follows whether any of its bindings is pressed; `device` sent the event.
    void processButton(PointerDevice device);
    // A value or pass-through action follows its bindings' press and position.
    void processValue();
    // Raises the phase; false when the action's map was freed or disabled meanwhile.
    bool emit(Phase phase, const InputBinding* binding);
    bool bindingUsable(const InputBinding& b) const;
    bool current(float& press, glm::vec2& position, bool& hasPress, bool& hasPosition,
                 const InputBinding** from) const;

    std::string name_;
    Type type_ = Type::Button;
    InputActionMap* map_ = nullptr;
    std::vector<InputBinding> bindings_;
    Phase phase_ = Phase::Disabled;
    double startTime_ = 0.0;
    bool down_ = false;
    const InputBinding* downBinding_ = nullptr;
    glm::vec2 lastPosition_{0.0f};
    float lastPress_ = 0.0f;
};

class InputActionMap : public Trackable {
  public:
    const std::string& name() const { return name_; }
    InputActionCollection& collection() const { return *collection_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    // The action by name; throws InputLookupError.
    InputAction& FindAction(std::string_view name) const;
    InputAction* TryFindAction(std::string_view name) const;

    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }
    ~InputActionMap() override;

  private:
    friend class InputActionCollection;
    friend class InputActionSystem;
    friend class InputDefinitionReader;
    std::string name_;
    InputActionCollection* collection_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
    bool enabled_ = false;
};

class InputActionCollection {
  public:
    // Builds a collection from a definition text; `source` names it in error messages.
    static std::unique_ptr<InputActionCollection> FromJson(
        const std::string& text, const std::string& source = "input actions");
    ~InputActionCollection();
    InputActionCollection(const InputActionCollection&) = delete;
    InputActionCollection& operator=(const InputActionCollection&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
    // The map by name; throws InputLookupError.
    InputActionMap& FindMap(std::string_view name) const;
    InputActionMap* TryFindMap(std::string_view name) const;
    // "Map/Action", or an action name searched in every map; throws InputLookupError.
    InputAction& FindAction(std::string_view name) const;
    bool Contains(const InputAction& action) const;
    // Every action of every map, in definition order.
    std::vector<InputAction*> actions() const;
    const std::vector<std::string>& controlSchemes() const { return controlSchemes_; }

    // Enables or disables every map.
    void Enable();
    void Disable();
    bool enabled() const;

    // Only bindings whose "groups" contain this group take part (none: every binding).
    std::optional<std::string> bindingMask;
    // Only controls of these devices take part (none: every device).
    std::optional<std::vector<PointerDevice>> devices;

  private:
    friend class InputDefinitionReader;
    InputActionCollection() = default;
    std::string name_;
    std::string source_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<std::string> controlSchemes_;
};

template <>
float InputAction::CallbackContext::ReadValue<float>() const;
template <>
glm::vec2 InputAction::CallbackContext::ReadValue<glm::vec2>() const;
template <>
float InputAction::ReadValue<float>() const;
template <>
glm::vec2 InputAction::ReadValue<glm::vec2>() const;

}  // namespace engine
