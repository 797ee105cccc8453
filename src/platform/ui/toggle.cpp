/*
 * Switches toggles on and off and enforces a group's rule of at most one on, and at least one
 * unless allowSwitchOff is set. Toggle::set stores the new state first and then consults the
 * group, which may refuse it or call set(false) on the other members. Toggles join the group's
 * list on enable and leave it on disable, so inactive ones take no part.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/ui/toggle_group.h"

namespace engine {

TALKISLE_COMPONENT(Toggle);
TALKISLE_COMPONENT(ToggleGroup);

void Toggle::set(bool value, bool notify) {
    const bool before = isOn_;
    isOn_ = value;
    ToggleGroup* g = group_.get();
    // isOn_ already holds the new value here, so AnyTogglesOn answers for the state after the
    // switch. A refused switch-off puts isOn_ back to true, equal to `before`, and no handler is
    // called.
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Off is refused for the last toggle on in a group that must keep one on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    updateGraphic();
    // Runs after the group has switched the others off, so their handlers are called before this
    // one's.
    if (before != isOn_ && notify) onValueChanged.Invoke(*this, "value-changed handler", isOn_);
}

void Toggle::updateGraphic() {
    if (graphic) graphic->setEnabled(isOn_);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    // Leaves the old group first, so that it no longer counts this toggle or switches it off.
    if (group_) group_->Unregister(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!usable()) return;
    setIsOn(!isOn_);
}

void Toggle::StepEnable() {
    Selectable::StepEnable();
    if (group_) {
        // A toggle that comes back already on switches off whichever member was turned on
        // meanwhile.
        group_->Register(*this);
        if (isOn_) group_->NotifyToggleOn(*this);
    }
    updateGraphic();
}

void Toggle::StepDisable() {
    Selectable::StepDisable();
    if (group_) group_->Unregister(*this);
}

void Toggle::LoadFields(Fields& f) {
    Selectable::LoadFields(f);
    f.read("isOn", isOn_);
    f.readRef("graphic", graphic);
    f.readRef("group", group_);
}

void ToggleGroup::Register(Toggle& t) {
    for (const auto& r : toggles_)
        if (r.get() == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    // References whose toggle is gone are dropped in the same pass.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // By index over a list that handlers may change (a handler can hide a toggle).
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].get();
        if (!t || t == &on || !t->isOn_) continue;
        const bool keep = allowSwitchOff;
        allowSwitchOff = true;  // let it go off although this group keeps one on
        t->set(false, notify);
        allowSwitchOff = keep;
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Without this the last toggle would refuse to go off; the group's own setting is restored
    // afterwards.
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (size_t i = 0; i < toggles_.size(); ++i)
        if (Toggle* t = toggles_[i].get()) t->set(false, notify);
    allowSwitchOff = keep;
}

// When one must be on and none is, the first live toggle in registration order is switched on, and
// its handlers are notified.
void ToggleGroup::StepFirstFrame() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const auto& r : toggles_)
        if (r) {
            r->setIsOn(true);
            return;
        }
}

void ToggleGroup::LoadFields(Fields& f) {
    f.read("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine
