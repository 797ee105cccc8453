// InputManager: turns presses on the touch screen (or the left mouse button) into the game's
// start-touch and end-touch events, each with the pointer's screen position and a time.
//
// The start-touch event carries the time the press began and is not raised at all while the
// profile selects joystick steering, nor for a press the UI takes (one that lands on a
// button, a text field or a window); the end-touch event carries the time of the release.
// Subscribers are called in subscription order; one may unsubscribe itself or others while
// the event is raised (the raise in progress completes over the list it began with).
#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "core/g_singleton_mono.h"
#include "platform/scene/signal.h"
#include "world/touch_controls.h"

class InputManager : public GSingletonMono<InputManager> {
  public:
    // Handlers take (position in screen pixels, time in seconds).
    using StartTouchEvent = engine::Signal<glm::vec2, float>;
    using EndTouchEvent = engine::Signal<glm::vec2, float>;

    StartTouchEvent OnStartTouch;
    EndTouchEvent OnEndTouch;

    TouchControls* touchControls() const { return _touchControls.get(); }

    void StepCreate() override;
    void StepEnable() override;
    void StepDisable() override;
    void StepFirstFrame() override;

  private:
    void StartTouch(const engine::InputAction::CallbackContext& context);
    void EndTouch(const engine::InputAction::CallbackContext& context);

    std::unique_ptr<TouchControls> _touchControls;
};
