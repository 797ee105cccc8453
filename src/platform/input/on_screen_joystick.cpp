/*
 * Turns pointer presses and drags on a ring into a stick vector and moves the knob to match.
 * OnPointerDown places a floating ring and hands the press to OnDrag, which computes input_; the
 * axis getters read that value and snap it only on reading. The release paths and StepDisable
 * clear held_ and go through ResetStick, so input and knob return to the centre together.
 */
#include "platform/input/on_screen_joystick.h"

#include <cmath>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_fields.h"

namespace engine {

TALKISLE_COMPONENT(OnScreenJoystick);

namespace {
// Rounds an axis to -1, 0 or 1: 0 while the stick points within 22.5 degrees of the other axis.
float snap(float value, float other) {
    if (value == 0.0f) return 0.0f;
    // The limit is 22.5 degrees in radians. With value 0.3 and other 0.9 the angle is 0.32, giving
    // 0; with 0.5 and 0.9 it is 0.51, giving 1.
    if (std::atan2(std::abs(value), std::abs(other)) < 0.3926991f) return 0.0f;
    return value > 0.0f ? 1.0f : -1.0f;
}
}  // namespace

float OnScreenJoystick::Horizontal() const {
    return snapX ? snap(input_.x, input_.y) : input_.x;
}
float OnScreenJoystick::Vertical() const {
    return snapY ? snap(input_.y, input_.x) : input_.y;
}

bool OnScreenJoystick::OnStickDrag(const glm::vec2&) {
    return true;
}
void OnScreenJoystick::OnStickRelease() {}

void OnScreenJoystick::ShowBackground(bool show) {
    if (background) background->object().SetActive(show);
}

void OnScreenJoystick::ResetStick() {
    input_ = glm::vec2(0.0f);
    if (handle) handle->anchoredPosition = glm::vec2(0.0f);
}

void OnScreenJoystick::OnStickUP() {
    held_ = false;
    // A fixed ring is the stick's resting place and stays visible.
    if (mode == Mode::Floating) ShowBackground(false);
    ResetStick();
}

void OnScreenJoystick::OnPointerDown(PointerEventData& e) {
    held_ = true;
    if (mode == Mode::Floating && background) {
        // Move the ring so that its centre sits under the press.
        ShowBackground(true);
        RectTransform* parent = background->parentRect();
        const glm::vec2 centre = background->LocalToScreen(background->rect().center());
        // Both points are converted into the parent's space before subtracting, so the shift is in
        // the units of anchoredPosition and not in screen pixels.
        if (parent)
            background->anchoredPosition +=
                parent->ScreenToLocal(e.position) - parent->ScreenToLocal(centre);
    }
    // On a fixed ring, a press away from the centre therefore pushes the stick at once, without
    // waiting for movement.
    OnDrag(e);
}

void OnScreenJoystick::OnDrag(PointerEventData& e) {
    if (!held_ || !background) return;
    const Rect ring = background->screenRect();
    const glm::vec2 radiusPixels = ring.size() * 0.5f;
    // An empty ring has no radius to divide by; the previous input stays.
    if (radiusPixels.x <= 0.0f || radiusPixels.y <= 0.0f) return;
    glm::vec2 input = (e.position - ring.center()) / radiusPixels;
    if (!OnStickDrag(input)) return;
    if (axisOptions == AxisOptions::Horizontal) input.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) input.x = 0.0f;
    // Measured after the axis options, so a horizontal stick compares only its x with the dead
    // zone: an offset of (0.1, 0.9) counts as 0.1. Input beyond the dead zone is not rescaled and
    // starts at the dead zone's own length.
    const float length = std::sqrt(input.x * input.x + input.y * input.y);
    if (length <= deadZone)
        input = glm::vec2(0.0f);
    else if (length > 1.0f)
        input /= length;
    input_ = input;
    // Uses the ring's local size, not its screen pixels: a ring 200 units wide with input 0.5 and
    // handleRange 1 puts the handle at 50.
    if (handle)
        handle->anchoredPosition = input_ * (background->rect().size() * 0.5f) * handleRange;
}

void OnScreenJoystick::OnPointerUp(PointerEventData&) {
    // After OnStickUP or StepDisable the finger may still be down; its later lift ends here and
    // does not call OnStickRelease.
    if (!held_) return;
    held_ = false;
    if (mode == Mode::Floating) ShowBackground(false);
    // The hook can still read the final direction here, though held() is already false.
    OnStickRelease();
    ResetStick();
}

void OnScreenJoystick::StepCreate() {
    if (mode == Mode::Floating) ShowBackground(false);
}

void OnScreenJoystick::StepDisable() {
    // A stick hidden while held lets go, so it does not come back pushed.
    held_ = false;
    ResetStick();
}

void OnScreenJoystick::LoadFields(Fields& f) {
    ReadEnum(f, "mode", mode, {{"fixed", Mode::Fixed}, {"floating", Mode::Floating}});
    f.read("handleRange", handleRange);
    f.read("deadZone", deadZone);
    if (deadZone < 0.0f || deadZone >= 1.0f) {
        f.error("deadZone", fmt::format("must lie in 0..1 (below 1), found {}", deadZone));
        deadZone = 0.0f;
    }
    ReadEnum(f, "axisOptions", axisOptions,
             {{"both", AxisOptions::Both},
              {"horizontal", AxisOptions::Horizontal},
              {"vertical", AxisOptions::Vertical}});
    f.read("snapX", snapX);
    f.read("snapY", snapY);
    f.readRef("background", background);
    f.readRef("handle", handle);
}

}  // namespace engine
