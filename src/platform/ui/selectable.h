// Selectable: the base of UI controls a pointer operates (Button, Toggle, Slider, InputField).
// It keeps the interactable flag and the pressed state, and tints its target graphic (the
// graphic on its object unless a template names one) while pressed or not interactable.
#pragma once

#include "platform/scene/component.h"
#include "platform/ui/color.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handlers.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    bool pressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void StepCreate() override;
    void StepEnable() override;
    void StepDisable() override;
    void LoadFields(Fields& fields) override;

  protected:
    // Interactable and active: the control reacts to the pointer.
    bool usable() const { return interactable_ && isActiveAndEnabled(); }
    void updateTint();

  private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
