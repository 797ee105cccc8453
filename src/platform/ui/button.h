// Button: a click (press and release on it) calls its click handlers, in order. A handler that
// throws is logged with the button's name and path; the other handlers still run.
#pragma once

#include "platform/scene/signal.h"
#include "platform/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Signal<> onClick;

    // What a click does, for keys that pick a button: nothing unless the button is usable.
    void Click();

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
