// Turns the UI into quads for the renderer: every root canvas's draw list in draw order.
// Images become rounded rectangles (circles and plain rectangles included), built-in sprites
// or, when their material is the screen wipe, the wipe; labels become glyphs from the atlas.
// Items clipped by a scroll view keep their clip rectangle.
//
// The screen wipe: an image whose material is named "ScreenWipe" or has a "Radius" parameter.
// It hides, in the image's colour, everything outside a circle around ("Center_X",
// "Center_Y") of relative radius "Radius" (see wipe.h); a material without the parameters is
// open, centred.
//
// Sprites: an image's "sprite" key names a built-in sprite (sprites.h) by its last path part,
// lower case, spaces as '_' ("UI/Star" → "star"). An unknown key is one log line and the image
// draws its shape.
#pragma once

#include <string>
#include <unordered_set>

#include "platform/render/glyph_atlas.h"

namespace engine {

class UiQuads;
class Image;
class Label;
struct UiDrawItem;

class UiPainter {
  public:
    // The glyph atlas grows from `atlasStart` to `atlasSize` pixels a side.
    explicit UiPainter(int atlasSize = 1024, int atlasStart = GlyphAtlas::kStartSize)
        : atlas_(atlasSize, atlasStart) {}
    // Draws this frame's UI into `out`, which the caller has cleared to the target size.
    void Paint(UiQuads& out);
    GlyphAtlas& atlas() { return atlas_; }

  private:
    void image(UiQuads& out, const UiDrawItem& item, const Image& img);
    void label(UiQuads& out, const UiDrawItem& item, const Label& label);
    void paintAll(UiQuads& out);

    GlyphAtlas atlas_;
    bool saidAtlasFull_ = false;
    std::unordered_set<std::string> unknownSprites_;
};

// The built-in sprite a sprite key names ("UI/Star" → star), or -1.
int SpriteIdForKey(std::string_view key);

}  // namespace engine
