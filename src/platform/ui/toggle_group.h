// ToggleGroup: at most one of its toggles is on. With allowSwitchOff false (the default) one
// stays on: switching the one that is on off is refused, and a group found with none on
// switches its first toggle on before its first frame.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    // Switches every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool notify = true);
    // The enabled toggles of the group, in the order they joined.
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);

    void StepFirstFrame() override;
    void LoadFields(Fields& fields) override;

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
