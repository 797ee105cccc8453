// Damaged copies of DejaVu Sans: each damage the TrueType reader would follow outside the file
// is refused with one line naming it, random damage never crashes, and a damaged font in the
// first font folder gives way to the same font in the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "platform/device/log.h"
#include "platform/ui/font.h"
#include "test_support/log_lines.h"
#include "test_support/temp_dir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// This folder serves twice: the intact font is read from it, and the fallback test lists it
// second, behind the folder that holds the damaged copy.
const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";

// Reads the whole font into a string that each caller then owns and may damage freely. A file that
// cannot be opened gives an empty string, and the throw turns that into a failed test with a clear
// reason.
std::string Original() {
    std::ifstream in(std::string(kSystemFolder) + "/DejaVuSans.ttf", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (s.str().empty()) throw std::runtime_error("DejaVu Sans is not installed");
    return s.str();
}

// TrueType numbers are big-endian, so bytes 07 6D read as 0x076D = 1901. The uint8_t casts matter
// where char is signed: a byte such as 0xFF would otherwise become -1 and spoil the high bits.
uint32_t Get16(const std::string& f, size_t at) {
    return uint8_t(f[at]) << 8 | uint8_t(f[at + 1]);
}
uint32_t Get32(const std::string& f, size_t at) {
    return Get16(f, at) << 16 | Get16(f, at + 2);
}
// Keeps the low 16 bits of v, high byte first, and leaves the length of the file as it is.
void Put16(std::string& f, size_t at, uint32_t v) {
    f[at] = char(v >> 8);
    f[at + 1] = char(v);
}
void Put32(std::string& f, size_t at, uint32_t v) {
    Put16(f, at, v >> 16);
    Put16(f, at + 2, v & 0xFFFF);
}
// Where the directory entry of `tag` is, and where its table starts.
size_t Entry(const std::string& f, const char* tag) {
    // The file starts with a 12-byte header holding the table count at byte 4, followed by 16-byte
    // entries that open with their tag. Entry 2 therefore starts at 12 + 2 * 16 = 44.
    for (uint32_t i = 0; i < Get16(f, 4); ++i)
        if (f.compare(12 + i * 16, 4, tag) == 0) return 12 + i * 16;
    throw std::runtime_error(std::string("no table ") + tag);
}
// An entry is tag, checksum, offset and length, four bytes each, so the offset is at +8; it counts
// from the start of the file.
size_t TableAt(const std::string& f, const char* tag) {
    return Get32(f, Entry(f, tag) + 8);
}
// The start of glyph g in glyf (DejaVu's loca holds 32-bit offsets).
size_t GlyphAt(const std::string& f, uint32_t g) {
    return TableAt(f, "glyf") + Get32(f, TableAt(f, "loca") + g * 4);
}
uint32_t FirstCompositeGlyph(const std::string& f) {
    // Glyph g lies between loca entries g and g + 1. Equal entries mean an empty glyph, whose
    // header would really be the next glyph's, so those are passed over first. A negative contour
    // count then marks a composite. The search counts on the font having one.
    for (uint32_t g = 0;; ++g)
        if (Get32(f, TableAt(f, "loca") + g * 4) != Get32(f, TableAt(f, "loca") + g * 4 + 4) &&
            int16_t(Get16(f, GlyphAt(f, g))) < 0)
            return g;
}
// The format-4 character map.
size_t Format4At(const std::string& f) {
    const size_t cmap = TableAt(f, "cmap");
    for (uint32_t i = 0; i < Get16(f, cmap + 2); ++i) {
        // Encoding records follow the 4-byte cmap header, 8 bytes each, with the subtable offset
        // in their last four bytes. That offset is relative to cmap, not to the file.
        const size_t sub = cmap + Get32(f, cmap + 4 + i * 8 + 4);
        if (Get16(f, sub) == 4) return sub;
    }
    throw std::runtime_error("no format 4 map");
}

// Loads `bytes` as a font file; on success lays out and draws text with it.
std::unique_ptr<Font> LoadAndUse(const TempDir& dir, const std::string& bytes, std::string& error) {
    const fs::path file = dir.path() / "DejaVuSans.ttf";
    // The stream is a temporary, closed at the end of this statement, so all the bytes are in the
    // file before Load opens it. Repeated calls with one folder overwrite the same file.
    std::ofstream(file, std::ios::binary) << bytes;
    auto font = Font::Load(file.string(), error);
    // A font that loads is also used, because some damage might only be followed when kerning,
    // looking up characters or drawing outlines. The drawing results are ignored; getting through
    // is the check.
    if (font) {
        TextLayout layout;
        TextStyle style;
        style.wrapWidth = 300;
        font->Layout("Talk Isle: AVATAR Wo! 0123 \xc3\xa9\xe2\x82\xac \xe2\x98\x83", style, layout);
        GlyphBitmap bitmap;
        for (const PlacedGlyph& g : layout.glyphs) font->Rasterize(g.glyph, 44, bitmap);
    }
    return font;
}

// One way to break the font: the test name suffix, the edit made to the bytes, and a part of the
// message that the reader must give.
struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* says;
};

// Apart from the two cuts, each edit changes one field and leaves the rest intact, so the message
// can be tied to it. The cut at 100 bytes leaves 12 + 5 * 16 = 92 bytes of whole entries and half
// of the sixth. Entry 36 of loca is also the end of glyph 35, which is why the message names glyph
// 35.
const Damage kDamages[] = {
    {"CutInHalf", [](std::string& f) { f.resize(f.size() / 2); }, "lies outside the file"},
    {"CutInsideTheDirectory", [](std::string& f) { f.resize(100); }, "table directory cut short"},
    {"TableOffsetFlipped", [](std::string& f) { Put32(f, Entry(f, "glyf") + 8, 0xFFFFFF00); },
     "table glyf lies outside the file"},
    {"GlyphOffsetPastItsTable",
     [](std::string& f) { Put32(f, TableAt(f, "loca") + 36 * 4, 0x7FFFFFF0); },
     "table glyf: glyph 35 lies outside the table"},
    {"ContourCountFlipped", [](std::string& f) { Put16(f, GlyphAt(f, 36), 0x7FFF); },
     "table glyf: glyph 36 runs past its end"},
    {"CompositeMadeOfItself",
     [](std::string& f) {
         const uint32_t g = FirstCompositeGlyph(f);
         // A 10-byte glyph header and 2 bytes of flags come before the first component's glyph
         // index, hence +12. Pointing it at g makes a loop that a reader following components
         // blindly would never leave.
         Put16(f, GlyphAt(f, g) + 12, g);
     },
     "is made of itself"},
    {"CharacterMapSegmentsFlipped", [](std::string& f) { Put16(f, Format4At(f) + 6, 0xFFFE); },
     "table cmap: a character map's search fields do not match its size"},
    {"MetricsCountFlipped", [](std::string& f) { Put16(f, TableAt(f, "hhea") + 34, 0xFFFF); },
     "table hmtx: shorter than the glyphs' metrics"},
    {"UnitsPerEmZero", [](std::string& f) { Put16(f, TableAt(f, "head") + 18, 0); },
     "0 units per em"},
    {"KerningPairsFlipped", [](std::string& f) { Put16(f, TableAt(f, "kern") + 10, 0xFFFF); },
     "table kern: pairs cut short"},
    {"PairAdjustmentsOffsetFlipped",
     [](std::string& f) { Put16(f, TableAt(f, "GPOS") + 8, 0xFFF0); },
     "table GPOS: a pair adjustment lies outside the table"},
};

class DamagedFont : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFont, IsRefusedWithOneLineNamingTheDamage) {
    TempDir dir;
    std::string bytes = Original();
    GetParam().apply(bytes);
    std::string error;
    EXPECT_EQ(LoadAndUse(dir, bytes, error), nullptr);
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // begin with the file's path.
    EXPECT_EQ(error.rfind((dir.path() / "DejaVuSans.ttf").string() + ": ", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFont, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFontRandom, FlippedBytesAreRefusedOrReadSafely) {
    // Run under the sanitizers, a read outside the file is a failure here.
    TempDir dir;
    const std::string original = Original();
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 rng(7);
    int refused = 0;
    for (int round = 0; round < 150; ++round) {
        std::string bytes = original;
        // The tables the reader follows sit in the first 1 KB (directory, GPOS's head) and in
        // cmap, head, hhea, loca and maxp; damage lands there and anywhere.
        const size_t spots[] = {0,
                                TableAt(bytes, "cmap"),
                                TableAt(bytes, "head"),
                                TableAt(bytes, "loca"),
                                TableAt(bytes, "GPOS"),
                                TableAt(bytes, "hhea")};
        // The table positions were read before the first flip, so damage to the directory does not
        // move the later spots. The remainder by the file size keeps every flip inside the file.
        for (int k = 0; k < 6; ++k) {
            const size_t base = spots[rng() % std::size(spots)];
            const size_t at = (base + rng() % 400) % bytes.size();
            bytes[at] = char(bytes[at] ^ (1 << (rng() % 8)));
        }
        std::string error;
        refused += LoadAndUse(dir, bytes, error) == nullptr;
    }
    // Single rounds may go either way, but if none were refused the flips would not be reaching
    // anything the reader checks.
    EXPECT_GT(refused, 0);
}

TEST(DamagedFontFallback, TheSameFontInTheNextFolderIsUsedWithOneLine) {
    TempDir dir;
    std::string bytes = Original();
    bytes.resize(bytes.size() / 3);
    std::ofstream(dir.path() / "DejaVuSans.ttf", std::ios::binary) << bytes;
    CapturedLog captured;
    Fonts::SetSearchPath({dir.path().string(), kSystemFolder});
    const Font* font = Fonts::Get("DejaVuSans");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->path(), std::string(kSystemFolder) + "/DejaVuSans.ttf");
    // A second request must add no second line, which the count below depends on.
    Fonts::Get("DejaVuSans");
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_NE(Log::Recent()[0].find((dir.path() / "DejaVuSans.ttf").string() + ": damaged font"),
              std::string::npos)
        << Log::Recent()[0];
    EXPECT_NE(Log::Recent()[0].find("using " + font->path()), std::string::npos)
        << Log::Recent()[0];
    // Drops what was loaded under this test's search path, so that later tests do not get it from
    // the cache.
    Fonts::ClearCache();
}

}  // namespace
