/*
 * Keeps a control's tint in step with two flags, with not interactable taking precedence over
 * pressed. Pointer events and setInteractable change the flags and then call updateTint, while
 * disabling the component clears the press and puts the graphic back to white.
 */
#include "platform/ui/selectable.h"

#include "platform/assets/fields.h"
#include "platform/scene/scene_object.h"

namespace engine {

void Selectable::setInteractable(bool value) {
    if (value == interactable_) return;
    interactable_ = value;
    if (!value) pressed_ = false;
    updateTint();
}

void Selectable::updateTint() {
    if (!targetGraphic) return;
    if (!interactable_)
        targetGraphic->tint = disabledColor;
    else if (pressed_)
        targetGraphic->tint = pressedColor;
    else
        targetGraphic->tint = Color::White();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!usable()) return;
    pressed_ = true;
    updateTint();
}

// Does not ask usable(), so a press is cleared even if the control became unusable while held.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    updateTint();
}

void Selectable::StepCreate() {
    if (!targetGraphic) targetGraphic = object().GetComponent<Graphic>();
}

void Selectable::StepEnable() {
    updateTint();
}

void Selectable::StepDisable() {
    pressed_ = false;
    if (targetGraphic) targetGraphic->tint = Color::White();
}

void Selectable::LoadFields(Fields& f) {
    f.read("interactable", interactable_);
    ReadColor(f, "pressedColor", pressedColor);
    ReadColor(f, "disabledColor", disabledColor);
    f.readRef("target", targetGraphic);
}

}  // namespace engine
