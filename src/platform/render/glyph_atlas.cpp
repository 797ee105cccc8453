/*
 * Packs rasterised glyphs into one square, single-byte-per-pixel image, row by row in shelves.
 * Find answers from its cache or rasterises and places the glyph, growing the image when it is
 * full and, at the largest size, emptying it if that is allowed. Changed rows are tracked as a
 * range until MarkUploaded resets it. Emptying raises the generation, because glyph pointers and
 * coordinates handed out earlier no longer hold.
 */
#include "platform/render/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/ui/font.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // empty pixels around each glyph so filtering does not bleed
}

size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.font);
    h ^= std::hash<int>()(k.glyph) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= std::hash<int>()(k.pixelSize) + 0x9e3779b9 + (h << 6) + (h >> 2);
    return h;
}

// Each initialiser uses the one before it, so the members must be declared in this order too.
GlyphAtlas::GlyphAtlas(int maxSize, int startSize)
    : maxSize_(std::max(16, maxSize)),
      size_(std::clamp(startSize, 16, maxSize_)),
      pixels_(static_cast<size_t>(size_) * size_, 0) {}

// First above last means nothing is dirty, and lets the min and max in Find start a fresh range.
void GlyphAtlas::MarkUploaded() {
    dirtyFirst_ = size_;
    dirtyLast_ = -1;
}

void GlyphAtlas::grow() {
    const int old = size_;
    size_ = std::min(size_ * 2, maxSize_);
    std::vector<uint8_t> bigger(static_cast<size_t>(size_) * size_, 0);
    // Rows are copied singly because the row stride changes. Pixel positions stay put, so the
    // shelves remain valid and only the normalised coordinates shrink: pixel 64 goes from 0.25 at
    // size 256 to 0.125 at 512.
    for (int row = 0; row < old; ++row)
        std::memcpy(&bigger[static_cast<size_t>(row) * size_],
                    &pixels_[static_cast<size_t>(row) * old], static_cast<size_t>(old));
    pixels_ = std::move(bigger);
    const float scale = static_cast<float>(old) / static_cast<float>(size_);
    for (auto& [key, g] : glyphs_) {
        g.uvTopLeft *= scale;
        g.uvBottomRight *= scale;
    }
    dirtyFirst_ = 0;
    dirtyLast_ = size_ - 1;
}

void GlyphAtlas::restart() {
    glyphs_.clear();
    blank_.clear();
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyFirst_ = 0;
    dirtyLast_ = size_ - 1;
    ++generation_;
}

// Padding is added to the right and below. In a 32-pixel atlas, glyphs 10 wide take 11 each, so
// two fit and the third starts a new shelf.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    const int pw = w + kPadding, ph = h + kPadding;
    if (pw > size_ || ph > size_) return false;
    if (shelfX_ + pw > size_) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + ph > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += pw;
    shelfHeight_ = std::max(shelfHeight_, ph);
    return true;
}

const AtlasGlyph* GlyphAtlas::Find(const Font& font, int glyph, float pixelSize) {
    // Rounding lets nearby sizes share an entry: 12.6 and 13.4 both use 13.
    const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize);
    const Key key{&font, glyph, px};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (blank_.count(key)) return nullptr;

    GlyphBitmap bitmap;
    if (!font.Rasterize(glyph, static_cast<float>(px), bitmap) || bitmap.width <= 0 ||
        bitmap.height <= 0) {
        // Remembered so that a glyph without pixels is not rasterised again on each call.
        blank_[key] = true;
        return nullptr;
    }
    int x = 0, y = 0;
    bool placed = place(bitmap.width, bitmap.height, x, y);
    while (!placed && size_ < maxSize_) {
        grow();
        placed = place(bitmap.width, bitmap.height, x, y);
    }
    if (!placed) {
        if (!restartAllowed_) {
            // Dropped glyphs are not cached, so a later Find tries them again.
            ++dropped_;
            return nullptr;
        }
        restart();
        if (!place(bitmap.width, bitmap.height, x, y)) {
            ++dropped_;
            return nullptr;
        }
    }
    for (int row = 0; row < bitmap.height; ++row)
        std::memcpy(&pixels_[static_cast<size_t>(y + row) * size_ + x],
                    &bitmap.pixels[static_cast<size_t>(row) * bitmap.width],
                    static_cast<size_t>(bitmap.width));
    dirtyFirst_ = std::min(dirtyFirst_, y);
    dirtyLast_ = std::max(dirtyLast_, y + bitmap.height - 1);

    // Read after any growth, so the coordinates match the final size.
    const float s = static_cast<float>(size_);
    AtlasGlyph g;
    g.uvTopLeft = {static_cast<float>(x) / s, static_cast<float>(y) / s};
    g.uvBottomRight = {static_cast<float>(x + bitmap.width) / s,
                       static_cast<float>(y + bitmap.height) / s};
    g.width = bitmap.width;
    g.height = bitmap.height;
    g.left = bitmap.left;
    g.top = bitmap.top;
    g.rasterSize = static_cast<float>(px);
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
