// TouchControls: the typed wrapper around the game's touch action collection, built from a
// fixed definition text with one map "Touch" and three actions: "TouchInput" (pass-through,
// any primary touch or pointer press), "TouchPress" (button: the primary touch's press, which
// fires on press and release, or the left mouse button) and "TouchPosition" (the primary
// touch's or the mouse's position).
//
// Building it from a definition without the map "Touch" or one of the three actions throws
// engine::InputLookupError naming what is missing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input_action.h"

class TouchControls;

// Receives the three actions' phases through TouchActions::SetCallbacks.
class ITouchActions {
  public:
    virtual ~ITouchActions() = default;
    virtual void OnTouchInput(const engine::InputAction::CallbackContext& context) = 0;
    virtual void OnTouchPress(const engine::InputAction::CallbackContext& context) = 0;
    virtual void OnTouchPosition(const engine::InputAction::CallbackContext& context) = 0;
};

// The map "Touch" and its actions, as a light handle on its TouchControls.
struct TouchActions {
    TouchControls* m_Wrapper;

    engine::InputAction& TouchInput() const;
    engine::InputAction& TouchPress() const;
    engine::InputAction& TouchPosition() const;
    engine::InputActionMap& Get() const;
    void Enable() const;
    void Disable() const;
    bool enabled() const;
    operator engine::InputActionMap&() const { return Get(); }
    // Moves the three actions' phases from the previous receiver (if any) to `instance`.
    void SetCallbacks(ITouchActions* instance) const;
};

class TouchControls {
  public:
    // The game's definition text.
    static const char* const kDefinition;

    TouchControls();
    // From another definition (tests); `source` names it in error messages.
    TouchControls(const std::string& definition, const std::string& source);
    ~TouchControls();
    TouchControls(const TouchControls&) = delete;
    TouchControls& operator=(const TouchControls&) = delete;

    std::unique_ptr<engine::InputActionCollection> asset;
    engine::InputActionMap* m_Touch = nullptr;
    engine::InputAction* m_Touch_TouchInput = nullptr;
    engine::InputAction* m_Touch_TouchPress = nullptr;
    engine::InputAction* m_Touch_TouchPosition = nullptr;
    ITouchActions* m_TouchActionsCallbackInterface = nullptr;

    void Enable();
    void Disable();
    TouchActions Touch() { return TouchActions{this}; }

    const std::optional<std::string>& bindingMask() const;
    void bindingMask(std::optional<std::string> mask);
    const std::optional<std::vector<engine::PointerDevice>>& devices() const;
    void devices(std::optional<std::vector<engine::PointerDevice>> value);
    const std::vector<std::string>& controlSchemes() const;
    bool Contains(const engine::InputAction& action) const;
    std::vector<engine::InputAction*> actions() const;
    // Destroys the collection; the wrapper is empty afterwards (its accessors throw).
    void Dispose();

  private:
    friend struct TouchActions;
    // Subscription ids of the callback receiver, per action and phase.
    std::vector<std::pair<engine::InputAction*, std::vector<uint64_t>>> callbackIds_;
    void build(const std::string& definition, const std::string& source);
    engine::InputActionCollection& collection() const;
};
