// RectTransform: the rectangle of a UI element, in the anchored model.
//
// The anchors (anchorMin, anchorMax: fractions of the parent's rectangle) span a reference
// rectangle inside the parent; `sizeDelta` is the element's size relative to that span (with
// equal anchors it simply is the size), and `anchoredPosition` places the element's pivot
// relative to the point the pivot picks within the span. Everything is y up, in the units of
// the canvas (1080 × 1920 reference units on a portrait phone, scaled to the screen).
//
// The rectangle is computed when asked, from the current values of this element and its
// parents; the layout pass (size-to-text, grid layouts) changes the values once per frame.
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace engine {

class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };

// Where an element sits: canvas position = origin + scale × local position, where local
// positions are relative to the element's pivot (so `rect` has its pivot at (0, 0)).
struct RectPlacement {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    Rect rect;
    // The rectangle in canvas units (origin at the canvas's bottom-left).
    Rect canvasRect() const;
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The local rectangle, relative to the pivot (x = -pivot.x × width).
    Rect rect() const { return placement().rect; }
    glm::vec2 size() const { return rect().size(); }
    // Sets the size on one axis (or both) so that rect() reports it with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(glm::vec2 size);

    // The rectangle in canvas units, origin at the root canvas's bottom-left corner, y up.
    Rect worldRect() const { return placement().canvasRect(); }
    // The rectangle in screen pixels, origin bottom-left, y up.
    Rect screenRect() const;
    // A screen point in this element's local coordinates (relative to its pivot).
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;

    // The nearest RectTransform above this one (objects without one are passed through).
    RectTransform* parentRect() const;
    // The root canvas this element belongs to, or nothing outside a canvas.
    Canvas* rootCanvas() const;

    // Placement from the root canvas down; `PlaceIn` places this element inside a parent
    // that is already placed (the layout pass walks the tree with it).
    RectPlacement placement() const;
    RectPlacement PlaceIn(const RectPlacement& parent) const;
    // Size this element takes inside a parent rectangle of `parentSize`.
    glm::vec2 SizeIn(glm::vec2 parentSize) const {
        return parentSize * (anchorMax - anchorMin) + sizeDelta;
    }
    void SetSizeIn(Axis axis, float size, glm::vec2 parentSize);

    // Descendants are clipped to this rectangle (scroll view viewports set it).
    bool clipsChildren = false;

    void LoadFields(Fields& fields) override;
};

}  // namespace engine
