// DejaVu Sans from the system: metrics, measuring, line breaking, alignment, UTF-8, glyphs.
#include "platform/ui/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/device/log.h"
#include "test_support/log_lines.h"

using namespace engine;

namespace {
// DejaVu Sans has 2048 font units per em, so at size 2048 metrics read in font units.
constexpr float kEm = 2048.0f;

// Throws when the font is absent, so callers can use the reference without a null check and the
// test fails with the reason.
const Font& Regular() {
    const Font* f = Fonts::Regular();
    if (!f) throw std::runtime_error("DejaVu Sans is not installed (fonts-dejavu-core)");
    return *f;
}

// Takes single-byte characters only. The uint8_t cast keeps a negative char from turning into a
// huge code point.
float Adv(char c, float size) {
    return Regular().advance(Regular().glyphIndex(static_cast<uint8_t>(c)), size);
}

// The visible characters of each line (spaces are not glyphs).
std::vector<std::string> Lines(const TextLayout& t) {
    std::vector<std::string> out;
    for (const TextLine& l : t.lines) {
        std::string s;
        // A line is a range of the layout's one flat glyph array. Code points are cut to char, so
        // this suits ASCII text only, and an empty line comes back as an empty string.
        for (uint32_t i = l.first; i < l.first + l.count; ++i)
            s.push_back(static_cast<char>(t.glyphs[i].codepoint));
        out.push_back(s);
    }
    return out;
}

TEST(Font, DejaVuSansAndBoldAreFoundWithTheirMetrics) {
    const Font& f = Regular();
    EXPECT_EQ(f.name(), "DejaVuSans");
    // Font units come out unscaled here, so the line height is simply 1901 + 483 = 2384, with no
    // extra gap between lines.
    const Font::Metrics m = f.metrics(kEm);
    EXPECT_FLOAT_EQ(m.ascent, 1901);
    EXPECT_FLOAT_EQ(m.descent, -483);
    EXPECT_FLOAT_EQ(m.lineHeight, 2384);
    EXPECT_FLOAT_EQ(Adv(' ', kEm), 651);
    EXPECT_FLOAT_EQ(Adv('H', kEm), 1540);
    // Advances scale linearly and are not rounded to whole pixels: 1540 * 44 / 2048 is about
    // 33.09.
    EXPECT_FLOAT_EQ(Adv('H', 44), 1540 * 44 / kEm);
    const Font* bold = Fonts::Get(Fonts::kBold);
    ASSERT_NE(bold, nullptr);
    // The regular H is 1540 units wide, so 1714 also shows that this is not the regular font under
    // another name.
    EXPECT_FLOAT_EQ(bold->advance(bold->glyphIndex('H'), kEm), 1714);
    EXPECT_EQ(Fonts::Get("DejaVuSans"), &f);  // cached
}

TEST(Font, MeasureAddsAdvancesAndKerning) {
    const Font& f = Regular();
    EXPECT_FLOAT_EQ(f.MeasureWidth("ii", kEm), 2 * 569);
    // "AV" kerns closer than its two advances.
    const float av = f.MeasureWidth("AV", kEm);
    EXPECT_LT(av, Adv('A', kEm) + Adv('V', kEm));
    EXPECT_FLOAT_EQ(av, Adv('A', kEm) + Adv('V', kEm) - 131);
    // Trailing spaces do not count; leading ones do; measuring stops at a line break.
    EXPECT_FLOAT_EQ(f.MeasureWidth("ii  ", kEm), 2 * 569);
    // The leading space adds its own 651 units: 651 + 1138 = 1789.
    EXPECT_FLOAT_EQ(f.MeasureWidth(" ii", kEm), 651 + 2 * 569);
    EXPECT_FLOAT_EQ(f.MeasureWidth("ii\nWWWW", kEm), 2 * 569);
    EXPECT_NEAR(f.MeasureWidth("Hello", 88), 2 * f.MeasureWidth("Hello", 44), 1e-3);
    EXPECT_FLOAT_EQ(f.MeasureWidth("", 44), 0);
}

// The expected lines are written without spaces, as Lines() returns them.
struct WrapCase {
    const char* name;
    const char* text;
    const char* fitsOnFirstLine;  // wrap width = this text's width (0: no wrapping)
    std::vector<std::string> lines;
};

TEST(Font, LineBreaking) {
    const Font& f = Regular();
    const float size = 44;
    const WrapCase cases[] = {
        {"no wrapping", "The quick brown fox", nullptr, {"Thequickbrownfox"}},
        {"wraps at spaces", "quick quick quick", "quick quick", {"quickquick", "quick"}},
        {"wraps before a word that does not fit",
         "The quick brown fox",
         "The quick",
         {"Thequick", "brown", "fox"}},
        {"exact fit stays on the line", "aa bb", "aa bb", {"aabb"}},
        {"spaces at a break vanish", "aaa      aaa", "aaa", {"aaa", "aaa"}},
        {"forced breaks", "a\nb\n\nc", nullptr, {"a", "b", "", "c"}},
        {"a trailing break makes an empty line", "a\n", nullptr, {"a", ""}},
        {"a long word is cut", "abcdefgh", "abc", {"abc", "def", "gh"}},
        {"a long word after a short one", "a abcdefgh", "abc", {"a", "abc", "def", "gh"}},
        {"CR is ignored, tab is a space", "aa\r\taa", "aa", {"aa", "aa"}},
    };
    for (const WrapCase& c : cases) {
        TextStyle style;
        style.size = size;
        // The width is measured with the same font and size as the layout, so no pixel widths are
        // written into the cases. "quick quick" as the limit fits two words and sends the third to
        // the next line.
        style.wrapWidth = c.fitsOnFirstLine ? f.MeasureWidth(c.fitsOnFirstLine, size) : 0.0f;
        TextLayout t;
        f.Layout(c.text, style, t);
        EXPECT_EQ(Lines(t), c.lines) << c.name;
        for (const TextLine& l : t.lines) {
            if (style.wrapWidth > 0) {
                // The slack covers float rounding, since the exact-fit cases sit right on the
                // limit.
                EXPECT_LE(l.width, style.wrapWidth + 1e-2) << c.name;
            }
            // An empty line, such as the third of "a\nb\n\nc", has no first glyph to look at; its
            // index could belong to the next line or lie past the end.
            if (l.count) {
                EXPECT_FLOAT_EQ(t.glyphs[l.first].pen.x, 0)
                    << c.name << ": lines start at the left";
            }
        }
    }
}

// Empty text is a case of its own: "a\n" makes an empty last line, but "" makes no line at all.
TEST(Font, EmptyTextHasNoLinesAndNoSize) {
    TextLayout t;
    Regular().Layout("", TextStyle{}, t);
    EXPECT_TRUE(t.lines.empty());
    EXPECT_EQ(t.size, glm::vec2(0));
}

TEST(Font, HeightAndBaselinesFollowLineHeightAndSpacing) {
    const Font& f = Regular();
    const float lh = f.metrics(kEm).lineHeight;
    TextStyle style;
    style.size = kEm;
    TextLayout t;
    f.Layout("a\nb\nc", style, t);
    EXPECT_FLOAT_EQ(t.size.y, 3 * lh);
    // The y axis points up from the top of the text, so baselines are negative. The first is one
    // ascent down, and the third is at -1901 - 2 * 2384 = -6669.
    EXPECT_FLOAT_EQ(t.lines[0].baseline, -1901);
    EXPECT_FLOAT_EQ(t.lines[2].baseline, -1901 - 2 * lh);
    style.lineSpacing = 1.5f;
    f.Layout("a\nb\nc", style, t);
    // Spacing stretches the steps between lines but not the first line's own height: 2384 + 2 *
    // 3576 = 9536. The layout object is used again, so Layout has to replace the earlier result,
    // not add to it.
    EXPECT_FLOAT_EQ(t.size.y, lh + 2 * 1.5f * lh);
    // Glyph 1 is the b, because line breaks leave no glyphs behind.
    EXPECT_FLOAT_EQ(t.glyphs[1].pen.y, -1901 - 1.5f * lh);
}

TEST(Font, AlignmentInABox) {
    const Font& f = Regular();
    // With w = 1138 and lh = 2384, the centred case starts at (5000 - 1138) / 2 = 1931 and its
    // baseline is at -(2808 + 1901) = -4709. The bottom-right case gives 3862 and -7517.
    const float w = 2 * 569, lh = f.metrics(kEm).lineHeight;
    struct Case {
        HAlign h;
        VAlign v;
        float left, baseline;
    } cases[] = {
        {HAlign::Left, VAlign::Top, 0, -1901},
        {HAlign::Center, VAlign::Middle, (5000 - w) / 2, -((8000 - lh) / 2 + 1901)},
        {HAlign::Right, VAlign::Bottom, 5000 - w, -(8000 - lh + 1901)},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.size = kEm;
        style.hAlign = c.h;
        style.vAlign = c.v;
        style.box = {5000, 8000};
        TextLayout t;
        f.Layout("ii", style, t);
        ASSERT_EQ(t.lines.size(), 1u);
        EXPECT_FLOAT_EQ(t.lines[0].left, c.left);
        EXPECT_FLOAT_EQ(t.glyphs[0].pen.x, c.left);
        EXPECT_FLOAT_EQ(t.lines[0].baseline, c.baseline);
    }
}

// Each byte that cannot be decoded gives one U+FFFD, and decoding goes on at the very next byte,
// so the 'a' after a broken lead byte survives. Some literals are split in two because a hex
// escape would otherwise swallow the 'a' as another digit.
TEST(Font, Utf8Decoding) {
    struct Case {
        const char* bytes;
        std::vector<uint32_t> points;
    } cases[] = {
        {"a\xC3\xA9", {'a', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate half
        {"\xC3"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) {
        std::string_view s(c.bytes);
        std::vector<uint32_t> got;
        // DecodeUtf8 moves i forward itself, so the loop has no step of its own and ends only if
        // every call, even on bad input, consumes at least one byte.
        for (size_t i = 0; i < s.size();) got.push_back(DecodeUtf8(s, i));
        EXPECT_EQ(got, c.points) << c.bytes;
    }
}

TEST(Font, RasterisesGlyphsForTheAtlas) {
    const Font& f = Regular();
    GlyphBitmap bmp;
    ASSERT_TRUE(f.Rasterize(f.glyphIndex('H'), 64, bmp));
    // 'H' stands on the baseline and reaches the cap height (about 0.73 em).
    EXPECT_NEAR(bmp.top, 64 * 1493 / kEm, 1.5);
    // 64 * 1493 / 2048 is about 46.7 pixels; the tolerance allows for the bitmap having whole
    // rows.
    EXPECT_NEAR(bmp.height, 64 * 1493 / kEm, 2);
    // One byte of coverage per pixel, with no padding at the row ends.
    EXPECT_EQ(bmp.pixels.size(), static_cast<size_t>(bmp.width * bmp.height));
    int full = 0;
    for (uint8_t p : bmp.pixels) full += p == 255;
    EXPECT_GT(full, 20);  // solid stems
    // A space has no outline, so the call returns false. It must also clear the bitmap, which
    // still holds the H from above.
    EXPECT_FALSE(f.Rasterize(f.glyphIndex(' '), 64, bmp));
    EXPECT_TRUE(bmp.pixels.empty());
}

TEST(Font, AMissingFontIsOneClearErrorAndNothing) {
    CapturedLog captured;
    Fonts::SetSearchPath({"/nonexistent/fonts"});
    EXPECT_EQ(Fonts::Get("DejaVuSans"), nullptr);
    // The failure has to be remembered: asking again returns null without logging a second line.
    EXPECT_EQ(Fonts::Get("DejaVuSans"), nullptr);
    Log::Flush();
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_NE(Log::Recent()[0].find("font \"DejaVuSans\" not found"), std::string::npos);
    EXPECT_NE(Log::Recent()[0].find("/nonexistent/fonts"), std::string::npos);
    // The search path above names only a folder that does not exist, so finding the regular font
    // again shows that clearing the cache ends that state too.
    Fonts::ClearCache();
    EXPECT_NE(Fonts::Regular(), nullptr);
}

TEST(Font, AFileThatIsNoFontIsOneClearErrorNamingIt) {
    const std::string dir = ::testing::TempDir();
    // Three ways of not being a font: an empty file, one shorter than the four-byte tag a TrueType
    // file starts with, and one long enough but with the wrong tag.
    for (const std::string& text : {std::string(), std::string("ttf"), std::string(64, 'x')}) {
        const std::string path = dir + "talkisle_not_a_font.ttf";
        // Opening the stream truncates the file, so each round replaces the last one's text, and
        // the temporary closes it before Load reads it.
        std::ofstream(path, std::ios::binary) << text;
        std::string error;
        EXPECT_EQ(Font::Load(path, error), nullptr) << text.size() << " bytes";
        EXPECT_EQ(error, path + ": not a TrueType font") << text.size() << " bytes";
    }
}
}  // namespace
