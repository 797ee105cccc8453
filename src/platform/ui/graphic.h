// Graphic: the base of UI elements that draw (Image, Label). It carries the colour, the
// raycast-target flag the event system hit-tests, and a tint that buttons and other controls
// apply while pressed or not interactable (the colour the game set stays as it is).
#pragma once

#include "platform/scene/component.h"
#include "platform/ui/color.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
  public:
    Color color = Color::White();
    // Presses over this graphic hit it (and so go to the UI, not to the game world).
    bool raycastTarget = true;
    // Multiplied into the colour when drawing; controls set it, templates do not.
    Color tint = Color::White();

    // The RectTransform on the same object, or nothing.
    RectTransform* rectTransform() const;
    // The colour to draw: colour × tint.
    Color drawColor() const { return color * tint; }

    void LoadFields(Fields& fields) override;
};

}  // namespace engine
