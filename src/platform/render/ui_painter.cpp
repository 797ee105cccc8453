/*
 * Paints the frame's UI in whole passes. Paint repeats paintAll until the glyph atlas has the same
 * size and generation before and after a pass; paintAll walks the canvases' items, brackets them
 * in their clip where needed and hands them to image() or label(). The atlas, the warning flag and
 * the set of unknown sprite keys outlive the frame.
 */
#include "platform/render/ui_painter.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <glm/common.hpp>

#include "platform/device/log.h"
#include "platform/render/color.h"
#include "platform/render/sprites.h"
#include "platform/render/ui_quads.h"
#include "platform/render/wipe.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_system.h"

namespace engine {

// "UI/Arrow Up" loses its path, becomes "arrow_up" and gives 6 + 1 = 7. A key ending in a slash
// leaves an empty name, which matches no sprite, so the result is -1. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
int SpriteIdForKey(std::string_view key) {
    if (size_t slash = key.find_last_of('/'); slash != std::string_view::npos)
        key.remove_prefix(slash + 1);
    std::string name;
    name.reserve(key.size());
    for (char c : key)
        name += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto id = SpriteId(name);
    return id ? *id : -1;
}

namespace {
bool isWipe(const Material& m) {
    return m.name == "ScreenWipe" || m.HasFloat("Radius");
}

// A clip at least as large as the screen cuts nothing; leaving it out spares a batch break.
bool coversScreen(const Rect& clip, const Rect& screen) {
    return clip.x <= screen.x && clip.y <= screen.y && clip.xMax() >= screen.xMax() &&
           clip.yMax() >= screen.yMax();
}
}  // namespace

void UiPainter::Paint(UiQuads& out) {
    // A glyph that did not fit made the atlas grow or start over: glyphs placed before that
    // point at moved or cleared pixels, so the frame is painted again, without starting over,
    // until the atlas holds still (it grows only so far, so this ends).
    uint64_t droppedBefore = 0;
    for (int pass = 0;; ++pass) {
        const uint64_t generation = atlas_.generation();
        const int size = atlas_.size();
        paintAll(out);
        if (atlas_.generation() == generation && atlas_.size() == size) {
            // Logged once per painter. The count is compared with the one taken after the first
            // pass, so glyphs dropped before the atlas had its chance to grow do not trigger the
            // warning.
            if (pass > 0 && atlas_.dropped() != droppedBefore && !saidAtlasFull_) {
                saidAtlasFull_ = true;
                Log::Warning(
                    fmt::format("ui: the text on screen needs more than the {0}x{0} glyph "
                                "atlas; some glyphs are left out",
                                atlas_.size()));
            }
            break;
        }
        // Discards quads whose texture coordinates may be stale, keeping the same target size.
        out.Clear(out.screen().width, out.screen().height);
        if (pass == 0) {
            // Without this, text too large for the atlas could make it start over on every pass
            // and the loop would not end.
            atlas_.setRestartAllowed(false);
            droppedBefore = atlas_.dropped();
        }
    }
    // Restarting is allowed again for the first pass of the next frame.
    atlas_.setRestartAllowed(true);
}

void UiPainter::paintAll(UiQuads& out) {
    const Rect screen = out.screen();
    for (const Canvas* canvas : UiSystem::Canvases()) {
        for (const UiDrawItem& item : canvas->drawList()) {
            const bool clipped = !coversScreen(item.clip, screen);
            if (clipped) out.PushClip(item.clip);
            if (const Image* img = item.image())
                image(out, item, *img);
            else if (const Label* l = item.label())
                label(out, item, *l);
            if (clipped) out.PopClip();
        }
    }
}

void UiPainter::image(UiQuads& out, const UiDrawItem& item, const Image& img) {
    const glm::vec4 color = ToVec4(item.color);
    const Material& m = img.material();
    // The wipe test comes before the sprite, so a wipe material wins over a sprite key. A missing
    // "Radius" reads as 1, for which Wipe adds no quad.
    if (isWipe(m)) {
        out.Wipe(item.rect, color, m.GetFloat("Radius", 1.0f),
                 {m.GetFloat("Center_X", 0.5f), m.GetFloat("Center_Y", 0.5f)}, wipe::kSoftness);
        return;
    }
    if (!img.sprite.empty()) {
        int id = SpriteIdForKey(img.sprite);
        if (id >= 0) {
            out.Sprite(item.rect, id, color);
            return;
        }
        // insert reports true just for a new key, which limits the log to one line per key rather
        // than one per frame.
        if (unknownSprites_.insert(img.sprite).second)
            Log::Warning(fmt::format("ui: {}: no sprite \"{}\", drawing its shape",
                                     img.object().path(), img.sprite));
    }
    out.Rounded(item.rect, color, item.radius);
}

void UiPainter::label(UiQuads& out, const UiDrawItem& item, const Label& l) {
    const Font* font = l.font();
    if (!font || l.text().empty()) return;
    const glm::vec4 color = ToVec4(item.color);
    const float pixelSize = l.fontSize() * item.scale;
    const TextLayout& layout = l.layout();
    // The text starts at the rectangle's upper left corner, since y points up.
    const glm::vec2 origin{item.rect.x, item.rect.yMax()};
    for (const PlacedGlyph& pg : layout.glyphs) {
        const AtlasGlyph* g = atlas_.Find(*font, pg.glyph, pixelSize);
        // Skipping a glyph does not shift the others, as the layout has already fixed every pen
        // position.
        if (!g) continue;
        // Pens snap to whole pixels so glyphs stay crisp; glyphs above the atlas's largest
        // size are stretched.
        const float stretch = pixelSize > g->rasterSize + 0.5f ? pixelSize / g->rasterSize : 1.0f;
        const glm::vec2 pen = glm::round(origin + item.scale * pg.pen);
        // With a rasterSize of 64 and a pixelSize of 96 the stretch is 1.5, so a bitmap 20 wide is
        // drawn 30 wide. Offsets must scale by the same factor to stay in step with the size.
        const float w = static_cast<float>(g->width) * stretch;
        const float h = static_cast<float>(g->height) * stretch;
        const float left = static_cast<float>(g->left) * stretch;
        const float top = static_cast<float>(g->top) * stretch;
        // top reaches from the pen up to the bitmap's upper edge: pen.y 100, top 12 and h 15 put
        // the lower edge at 97. The v coordinates are swapped because Glyph's uv0 belongs to the
        // lower left corner.
        out.Glyph({pen.x + left, pen.y + top - h, w, h}, {g->uvTopLeft.x, g->uvBottomRight.y},
                  {g->uvBottomRight.x, g->uvTopLeft.y}, color);
    }
}

}  // namespace engine
