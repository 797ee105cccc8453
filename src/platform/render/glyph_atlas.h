// The glyph atlas of UI text: one square coverage picture (one byte a pixel) holding every glyph
// drawn recently, each rasterised once per font and pixel size, packed in shelves. The renderer
// uploads the rows that changed. It starts small; when a glyph does not fit it doubles its side
// (keeping what it holds, so only the glyphs' texture coordinates change) up to its largest
// size, and there starts over empty and says so (`generation()` goes up). Either way a painter
// redoes the frame, with only the glyphs it needs after a restart.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

struct AtlasGlyph {
    glm::vec2 uvTopLeft{0.0f}, uvBottomRight{0.0f};  // v runs down the rows
    int width = 0, height = 0;                       // pixels
    int left = 0, top = 0;    // top-left pixel from the pen: right, and up from the baseline
    float rasterSize = 0.0f;  // pixel size it was rasterised at
};

class GlyphAtlas {
  public:
    // Larger glyphs are rasterised at this size and stretched.
    static constexpr int kMaxPixelSize = 160;

    static constexpr int kStartSize = 256;

    explicit GlyphAtlas(int maxSize = 1024, int startSize = kStartSize);

    // The glyph at `pixelSize` (rounded to whole pixels, at least 1), placed on first use; none
    // for a glyph without pixels (a space), or one that does not fit in the largest atlas while
    // restarts are off, or even in an empty one.
    const AtlasGlyph* Find(const Font& font, int glyph, float pixelSize);
    // Whether a glyph that does not fit may empty the atlas (on by default).
    void setRestartAllowed(bool allowed) { restartAllowed_ = allowed; }

    int size() const { return size_; }  // grows; pixels() holds size() * size() bytes
    int maxSize() const { return maxSize_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Rows written since the last MarkUploaded (empty when first > last).
    int dirtyFirstRow() const { return dirtyFirst_; }
    int dirtyLastRow() const { return dirtyLast_; }
    void MarkUploaded();
    // Counts the restarts.
    uint64_t generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }
    // Glyphs left out because they did not fit.
    uint64_t dropped() const { return dropped_; }

  private:
    struct Key {
        const Font* font;
        int glyph;
        int pixelSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    bool place(int w, int h, int& x, int& y);
    void grow();
    void restart();

    int maxSize_;
    int size_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    std::unordered_map<Key, bool, KeyHash> blank_;  // rasterised to nothing
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyFirst_ = 0, dirtyLast_ = -1;
    uint64_t generation_ = 0;
    bool restartAllowed_ = true;
    uint64_t dropped_ = 0;
};

}  // namespace engine
