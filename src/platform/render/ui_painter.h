// Turns the UI canvases into quads for the renderer: canvases in draw order, their images
// (rounded rectangles, sprites, the wipe material), labels as glyphs from the atlas, and
// scroll views as clip rectangles.
#pragma once

#include "platform/render/gl.h"

namespace engine {

class UiDrawList;

// Appends this frame's UI to `out` (cleared by the caller to the target size).
void PaintUi(UiDrawList& out);
// The glyph atlas texture (one channel of coverage), or 0 before any text was drawn.
GLuint UiAtlasTexture();

}  // namespace engine
