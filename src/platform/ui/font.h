// Fonts and text layout with stb_truetype: loading TrueType files found on the system (DejaVu
// Sans and DejaVu Sans Bold by default), vertical metrics, advances and kerning, line breaking
// and alignment, and glyph rasterising. Labels measure and lay out their text with this, and
// the GL renderer builds its glyph atlas from the same glyphs, so headless runs and window
// runs lay out text identically.
//
// Sizes are em sizes in layout units (canvas units for the UI): a 44-unit font maps the
// font's em square to 44 units. Layout positions are y up, measured from the top-left corner
// of the box the text is aligned in.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 32.0f;
    // Lines break at spaces (or inside a word too long for a line) to fit this width;
    // 0 or less breaks only at '\n'.
    float wrapWidth = 0.0f;
    // Distance between baselines as a multiple of the font's line height.
    float lineSpacing = 1.0f;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    // The box the lines are aligned in; a zero component aligns in the text's own extent.
    glm::vec2 box{0.0f};
};

// A visible glyph (spaces are not listed) at its pen position: the glyph's origin on the
// baseline, from the box's top-left corner, y up (so y is negative).
struct PlacedGlyph {
    uint32_t codepoint = 0;
    int glyph = 0;  // glyph index in the font, for rasterising
    glm::vec2 pen{0.0f};
};

struct TextLine {
    uint32_t first = 0, count = 0;  // range in TextLayout::glyphs
    float left = 0.0f;              // x of the line's start after alignment
    float width = 0.0f;             // up to the end of its last visible glyph
    float penEnd = 0.0f;            // pen x after its last character, trailing spaces included
    float baseline = 0.0f;          // y of the baseline from the box's top (negative)
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    glm::vec2 size{0.0f};  // widest line × height of all lines; 0 × 0 for empty text
    float lineHeight = 0.0f;
    float ascent = 0.0f;
    // Keeps the capacity, so relaying out text of a similar length does not allocate.
    void clear() {
        glyphs.clear();
        lines.clear();
        size = glm::vec2(0.0f);
    }
};

// Coverage bitmap of one glyph, one byte per pixel, rows top to bottom. (left, top) places its
// top-left pixel relative to the pen position: `left` to the right, `top` above the baseline.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<uint8_t> pixels;
};

class Font {
  public:
    ~Font();
    // Reads a .ttf file; on failure (a damaged font among them) returns nothing and says why in
    // `error`.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);

    const std::string& name() const { return name_; }  // file name without ".ttf"
    const std::string& path() const { return path_; }

    struct Metrics {
        float ascent;   // above the baseline, positive
        float descent;  // below the baseline, negative
        float lineGap;
        float lineHeight;  // ascent - descent + lineGap
    };
    Metrics metrics(float size) const;
    // Font units to layout units at `size`.
    float scale(float size) const;

    // Glyph index of a code point; 0 (the font's missing-glyph box) when the font lacks it.
    int glyphIndex(uint32_t codepoint) const;
    float advance(int glyph, float size) const;
    float kerning(int left, int right, float size) const;

    // Width of one line of text (no breaking; '\n' ends the measure).
    float MeasureWidth(std::string_view utf8, float size) const;
    // Breaks and aligns `utf8` into `out` (cleared first). Invalid UTF-8 bytes show as U+FFFD.
    void Layout(std::string_view utf8, const TextStyle& style, TextLayout& out) const;

    // Rasterises a glyph at `pixelSize` (an em size in pixels); false for a glyph with no
    // outline (a space), which leaves `out` empty.
    bool Rasterize(int glyph, float pixelSize, GlyphBitmap& out) const;

  private:
    Font() = default;
    int findGlyph(uint32_t codepoint) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_, path_;
    mutable int latin_[256];
    mutable std::unordered_map<uint32_t, int> others_;
};

// Fonts by name, loaded once from the system's font folders.
class Fonts {
  public:
    static constexpr const char* kRegular = "DejaVuSans";
    static constexpr const char* kBold = "DejaVuSans-Bold";

    // "<name>.ttf" from the search path, cached. When no folder has it: one error line naming
    // the folders searched, and nothing (the same answer, silently, on later calls).
    static const Font* Get(std::string_view name);
    static const Font* Regular() { return Get(kRegular); }

    // Folders searched in order: $TALKISLE_FONTS if set, then the usual system folders.
    static const std::vector<std::string>& SearchPath();
    static void SetSearchPath(std::vector<std::string> dirs);  // tests
    static void ClearCache();
};

// Decodes one UTF-8 code point at `i` and advances `i`; invalid or truncated sequences yield
// U+FFFD and skip one byte.
uint32_t DecodeUtf8(std::string_view s, size_t& i);

}  // namespace engine
