// Image: a filled rectangle, rounded rectangle, circle or sprite in a colour, with a
// material whose float parameters effects read (the screen wipe's "Radius", "Center_X",
// "Center_Y"). Raycast target by default.
#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/material.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Shape { Rect, Rounded, Circle };

    Shape shape = Shape::Rect;
    float radius = 0.0f;  // corner radius of a rounded rectangle, canvas units
    // Sprite key (a picture the renderer loads, e.g. "UI/Star"); empty draws the shape.
    std::string sprite;

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // Corner radius for drawing a rectangle of `size`: 0 for Rect, half the shorter side for
    // Circle, the radius limited to half the shorter side for Rounded.
    float CornerRadius(float width, float height) const;

    void LoadFields(Fields& fields) override;

  private:
    Material material_;
};

}  // namespace engine
