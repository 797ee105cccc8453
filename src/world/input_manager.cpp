#include "world/input_manager.h"

#include "core/user_manager.h"
#include "platform/assets/component_registry.h"
#include "platform/ui/event_system.h"

TALKISLE_COMPONENT(InputManager);

void InputManager::StepCreate() {
    GSingletonMono<InputManager>::StepCreate();
    _touchControls = std::make_unique<TouchControls>();
}

void InputManager::StepEnable() {
    if (_touchControls) _touchControls->Enable();
}

void InputManager::StepDisable() {
    if (_touchControls) _touchControls->Disable();
}

void InputManager::StepFirstFrame() {
    if (!_touchControls) return;
    engine::InputAction& press = _touchControls->Touch().TouchPress();
    press.started.Subscribe(this, &InputManager::StartTouch);
    press.canceled.Subscribe(this, &InputManager::EndTouch);
}

void InputManager::StartTouch(const engine::InputAction::CallbackContext& context) {
    // The steering setting is read at each press: in joystick steering a touch steers nothing.
    if (OnStartTouch.empty() || UserManager::Inst()->UseJoystick()) return;
    // A press on a button, a text field or a window is the UI's: it neither walks the
    // player nor places the touch marker.
    const bool mouse =
        context.binding && context.binding->control == engine::InputControl::MouseLeft;
    if (engine::EventSystem::PressConsumed(mouse ? engine::PointerDevice::Mouse
                                                 : engine::PointerDevice::Touch))
        return;
    const glm::vec2 position = _touchControls->Touch().TouchPosition().ReadValue<glm::vec2>();
    OnStartTouch.Invoke(*this, "start touch", position, static_cast<float>(context.startTime));
}

void InputManager::EndTouch(const engine::InputAction::CallbackContext& context) {
    if (OnEndTouch.empty()) return;
    const glm::vec2 position = _touchControls->Touch().TouchPosition().ReadValue<glm::vec2>();
    OnEndTouch.Invoke(*this, "end touch", position, static_cast<float>(context.time));
}
