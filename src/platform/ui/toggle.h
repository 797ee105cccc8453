// Toggle: an on/off control. A click flips it; every change of isOn calls the value-changed
// handlers with the new value. Its check graphic is enabled exactly while it is on. In a
// ToggleGroup, switching one on switches the others off (each of those notifies too).
#pragma once

#include "platform/scene/signal.h"
#include "platform/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Signal<bool> onValueChanged;
    // Shown (enabled) while on: the check mark.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void setIsOn(bool value) { set(value, true); }
    void SetIsOnWithoutNotify(bool value) { set(value, false); }

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

    void StepEnable() override;
    void StepDisable() override;
    void LoadFields(Fields& fields) override;

  private:
    friend class ToggleGroup;
    void set(bool value, bool notify);
    void updateGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
