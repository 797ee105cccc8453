/*
 * Passes a pointer click on to Click, which invokes the handlers only while usable.
 */
#include "platform/ui/button.h"

#include "platform/assets/component_registry.h"

namespace engine {

TALKISLE_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::Click() {
    if (!usable()) return;
    onClick.Invoke(*this, "click handler");
}

}  // namespace engine
