// What a renderer draws of the UI: one item per visible graphic, in draw order (later items
// on top), with everything in screen pixels (origin bottom-left, y up). The layout pass
// builds one list per root canvas each frame; a list (and the graphics it points at) is valid
// until the end of the frame it was built in, so read it in the render phase.
#pragma once

#include "platform/ui/color.h"
#include "platform/ui/rect.h"

namespace engine {

class Graphic;
class Image;
class Label;

struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    Rect rect;            // the element's rectangle, pixels
    Rect clip;            // draw only inside this (the screen, or a scroll view's viewport)
    Color color;          // colour × control tint
    float radius = 0.0f;  // corner radius in pixels (images; 0 is square)
    // Pixels per local unit. Text: a glyph's pen position on screen is
    // (rect.x, rect.yMax()) + scale × pen, and it is rasterised at fontSize × scale pixels.
    float scale = 1.0f;

    // The graphic as what it is (nothing for the other kind).
    const Image* image() const;
    const Label* label() const;
};

}  // namespace engine
