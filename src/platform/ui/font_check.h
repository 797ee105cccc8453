// Checks a TrueType file before stb_truetype is given it: the reader trusts every count and
// offset in the file, so a truncated or damaged font would make it read outside the file. The
// table directory, and every table, offset and count the reader follows (head, maxp, hhea,
// hmtx, loca, each glyph's outline, the character maps it can pick, kern and the pair
// adjustments of GPOS), must lie inside the file; composite glyphs must not refer to
// themselves, directly or through others.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// True when the font at offset 0 of `data` is safe to read; otherwise false with the first
// problem in `why` ("not a TrueType font", "damaged font: table glyf: glyph 12 runs past its
// end").
bool CheckTrueType(const unsigned char* data, size_t size, std::string& why);

}  // namespace engine
