// Fuzzes the font reader with damaged copies of DejaVu Sans: an input is a cut (its first four
// bytes, a length to keep) and then changes (four bytes of offset, one byte to xor there) to
// the font's bytes. The damaged font is loaded, and when it loads, text is laid out and every
// glyph drawn: nothing may read outside the file.
#include "platform/ui/font.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "fuzz_support.h"

namespace {
const std::string& Original() {
    static const std::string bytes = [] {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return bytes;
}
uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput || size < 4 || Original().empty()) return -1;
    fuzz::ResetEngine();
    std::string font = Original();
    font.resize(std::min<size_t>(font.size(), Read32(data)));
    for (size_t at = 4; at + 5 <= size && !font.empty(); at += 5)
        font[Read32(data + at) % font.size()] ^= char(data[at + 4]);

    static const std::string file =
        "/tmp/talkisle-fuzz-font-" + std::to_string(::getpid()) + ".ttf";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << font;
    std::string error;
    auto loaded = engine::Font::Load(file, error);
    if (!loaded) return 0;
    engine::TextLayout layout;
    engine::TextStyle style;
    style.wrapWidth = 400;
    loaded->Layout("Talk Isle: AVATAR Wo! 0123 \xc3\xa9\xe2\x82\xac \xe2\x98\x83 fi ffl", style,
                   layout);
    engine::GlyphBitmap bitmap;
    for (const engine::PlacedGlyph& g : layout.glyphs) loaded->Rasterize(g.glyph, 44, bitmap);
    return 0;
}
