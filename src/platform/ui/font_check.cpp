/*
 * Walks a TrueType font held in memory and stops at the first count, offset or outline that does
 * not hold up. CheckTrueType builds one Checker over the bytes; its run() locates the tables, then
 * goes through them in an order where later steps use what earlier ones stored, such as the glyph
 * count and the width of the glyph offsets. Bytes are read through Table, which answers 0 beyond a
 * table's end, so a field may be read before the bounds test that covers it. The first failure
 * leaves its message in why_ and ends the run.
 */
#include "platform/ui/font_check.h"

#include <fmt/format.h>

#include <cstdint>
#include <vector>

namespace engine {

namespace {

// Reads big-endian values of one table, every read checked against the table's end.
class Table {
  public:
    Table() = default;
    Table(const unsigned char* file, uint64_t offset, uint64_t length, std::string name)
        : file_(file), begin_(offset), end_(offset + length), name_(std::move(name)) {}

    // Comparing with what is left after `at` avoids the wrap that at + bytes could suffer: in a
    // table of 10 bytes, 4 bytes at 8 fail because only 2 remain.
    bool fits(uint64_t at, uint64_t bytes) const {
        return at <= length() && bytes <= length() - at;
    }
    uint64_t length() const { return end_ - begin_; }
    // Positions count from the table's start. A value that does not fit whole reads as 0, which
    // looks the same as a stored zero, so a caller that must tell them apart asks fits().
    uint16_t u16(uint64_t at) const {
        return fits(at, 2) ? uint16_t(file_[begin_ + at] << 8 | file_[begin_ + at + 1]) : 0;
    }
    int16_t s16(uint64_t at) const { return int16_t(u16(at)); }
    // The halves are checked separately, so a value cut in the middle keeps its high half and has
    // zeros below.
    uint32_t u32(uint64_t at) const { return uint32_t(u16(at)) << 16 | u16(at + 2); }
    uint8_t u8(uint64_t at) const { return fits(at, 1) ? file_[begin_ + at] : 0; }
    const std::string& name() const { return name_; }
    // Tells a table that was found from a default one; a table found with length 0 still counts as
    // present and is left to the later size checks.
    bool present() const { return file_ != nullptr; }

  private:
    const unsigned char* file_ = nullptr;
    uint64_t begin_ = 0, end_ = 0;
    std::string name_;
};

class Checker {
  public:
    Checker(const unsigned char* data, size_t size) : data_(data), file_(data, 0, size, "file") {}

    // The chain fixes the order: metrics() needs the tables that directory() fills in, and
    // glyphs() needs the numGlyphs_ and longLoca_ that metrics() sets. `why` is left untouched
    // when the font passes.
    bool run(std::string& why) {
        const bool ok = directory() && metrics() && glyphs() && cmap() && kern() && gpos();
        if (!ok) why = why_;
        return ok;
    }

  private:
    // Returns false in every case, so a check can record its message and leave in one statement.
    // The name "file" marks problems that belong to no single table.
    bool fail(const Table& t, const std::string& what) {
        why_ = t.name() == "file" ? "damaged font: " + what
                                  : fmt::format("damaged font: table {}: {}", t.name(), what);
        return false;
    }
    bool notAFont() {
        why_ = "not a TrueType font";
        return false;
    }

    // The tables as the reader finds them: the first directory entry with the tag.
    bool directory() {
        if (!file_.fits(0, 12)) return notAFont();
        const uint32_t version = file_.u32(0);
        if (version == 0x74746366) return fail(file_, "a font collection, not a single font");
        if (version == 0x4F54544F) return fail(file_, "CFF outlines, which are not read");
        if (version != 0x00010000 && version != 0x74727565) return notAFont();
        const uint16_t count = file_.u16(4);
        // The header takes 12 bytes and each directory entry 16, so 10 tables need 172 bytes.
        if (!file_.fits(12, uint64_t(count) * 16)) return fail(file_, "table directory cut short");
        for (uint16_t i = 0; i < count; ++i) {
            const uint64_t entry = 12 + uint64_t(i) * 16;
            const std::string tag{char(file_.u8(entry)), char(file_.u8(entry + 1)),
                                  char(file_.u8(entry + 2)), char(file_.u8(entry + 3))};
            const uint32_t offset = file_.u32(entry + 8), length = file_.u32(entry + 12);
            Table* slot = tag == "head"   ? &head_
                          : tag == "maxp" ? &maxp_
                          : tag == "hhea" ? &hhea_
                          : tag == "hmtx" ? &hmtx_
                          : tag == "loca" ? &loca_
                          : tag == "glyf" ? &glyf_
                          : tag == "cmap" ? &cmap_
                          : tag == "kern" ? &kern_
                          : tag == "GPOS" ? &gpos_
                                          : nullptr;
            // Skipping a slot already filled is what keeps the first of two entries with the same
            // tag; unknown tags are skipped without looking at their offsets.
            if (!slot || slot->present()) continue;
            // Readers find a table by its offset alone, so the whole of it must be there.
            if (!file_.fits(offset, length))
                return fail(file_, fmt::format("table {} lies outside the file", tag));
            *slot = Table(data_, offset, length, tag);
        }
        // kern and GPOS are left out because a font may lack them; kern() and gpos() then pass at
        // once.
        for (const Table* t : {&head_, &maxp_, &hhea_, &hmtx_, &loca_, &glyf_, &cmap_})
            if (!t->present()) return fail(file_, "a required table is missing");
        return true;
    }

    bool metrics() {
        if (!head_.fits(0, 54)) return fail(head_, "too short");
        const uint16_t unitsPerEm = head_.u16(18);
        if (unitsPerEm < 16 || unitsPerEm > 16384)
            return fail(head_, fmt::format("{} units per em is outside 16..16384", unitsPerEm));
        longLoca_ = head_.s16(50) != 0;
        if (head_.s16(50) != 0 && head_.s16(50) != 1)
            return fail(head_, "unknown glyph index format");
        if (!maxp_.fits(0, 6)) return fail(maxp_, "too short");
        numGlyphs_ = maxp_.u16(4);
        if (numGlyphs_ == 0) return fail(maxp_, "no glyphs");
        if (!hhea_.fits(0, 36)) return fail(hhea_, "too short");
        // The first longMetrics glyphs store 4 bytes each and the remaining ones 2. With 100
        // glyphs and 60 long entries that is 240 + 80 = 320 bytes.
        const uint16_t longMetrics = hhea_.u16(34);
        if (longMetrics == 0) return fail(hhea_, "no horizontal metrics");
        const uint64_t need =
            uint64_t(longMetrics) * 4 +
            (numGlyphs_ > longMetrics ? uint64_t(numGlyphs_ - longMetrics) * 2 : 0);
        if (!hmtx_.fits(0, need)) return fail(hmtx_, "shorter than the glyphs' metrics");
        return true;
    }

    // The short form stores half the byte offset in 16 bits, so a stored 500 means byte 1000; the
    // long form stores the offset itself in 32 bits.
    uint64_t glyphStart(uint32_t glyph) const {
        return longLoca_ ? loca_.u32(uint64_t(glyph) * 4)
                         : uint64_t(loca_.u16(uint64_t(glyph) * 2)) * 2;
    }

    // Every glyph's outline, as the reader walks it; composite glyphs must form no cycle.
    bool glyphs() {
        // There is one entry more than there are glyphs, because a glyph ends where the next one
        // starts and the last glyph needs an end too.
        if (!loca_.fits(0, uint64_t(numGlyphs_ + 1) * (longLoca_ ? 4 : 2)))
            return fail(loca_, "shorter than the glyph count");
        // Filled by outline() with the part indices of each composite glyph; simple and empty
        // glyphs keep an empty list. The cycle search below works on these lists alone.
        std::vector<std::vector<uint16_t>> parts(numGlyphs_);
        for (uint32_t g = 0; g < numGlyphs_; ++g) {
            const uint64_t start = glyphStart(g), end = glyphStart(g + 1);
            if (start > end || end > glyf_.length())
                return fail(glyf_, fmt::format("glyph {} lies outside the table", g));
            // Equal offsets mean a glyph without an outline, such as a space, so there is no
            // header to check.
            if (start == end) continue;
            if (end - start < 10) return fail(glyf_, fmt::format("glyph {} is cut short", g));
            if (!outline(g, start, end, parts[g])) return false;
        }
        // Composite glyphs are drawn by drawing their parts: a cycle would never end.
        std::vector<uint8_t> state(numGlyphs_, 0);  // 0 unseen, 1 on the path, 2 done
        // Depth-first search with its own stack, so a long chain of parts does not deepen the call
        // stack. If glyph 5 uses 7 and 7 uses 5, then 5 is still in state 1 when 7 reaches it, and
        // the font is refused. A part shared by many glyphs is walked once, since state 2 is not
        // entered again.
        for (uint32_t root = 0; root < numGlyphs_; ++root) {
            if (state[root] || parts[root].empty()) continue;
            std::vector<std::pair<uint32_t, size_t>> path{{root, 0}};
            state[root] = 1;
            while (!path.empty()) {
                // These references point into `path`, so they must not be used after emplace_back,
                // which may move its elements. `next` is therefore advanced before the push.
                auto& [g, next] = path.back();
                if (next == parts[g].size()) {
                    state[g] = 2;
                    path.pop_back();
                    continue;
                }
                const uint16_t part = parts[g][next++];
                if (state[part] == 1)
                    return fail(glyf_, fmt::format("glyph {} is made of itself", part));
                if (state[part] == 0) {
                    state[part] = 1;
                    path.emplace_back(part, 0);
                }
            }
        }
        return true;
    }

    // Checks one glyph lying in [at, end) of glyf, a range glyphs() has already found to be inside
    // the table. A positive contour count means a simple outline, a negative one a composite; zero
    // has nothing more to follow.
    bool outline(uint32_t g, uint64_t at, uint64_t end, std::vector<uint16_t>& parts) {
        const int16_t contours = glyf_.s16(at);
        const auto cut = [&] { return fail(glyf_, fmt::format("glyph {} runs past its end", g)); };
        if (contours > 0) {
            const uint64_t ends = at + 10;
            // Covers the array of contour ends and the 2-byte instruction length after it, both
            // read below.
            if (ends + uint64_t(contours) * 2 + 2 > end) return cut();
            int last = -1;
            for (int c = 0; c < contours; ++c) {
                const int point = glyf_.u16(ends + uint64_t(c) * 2);
                // Contour ends must rise strictly, because the last one gives the point count:
                // ends 3 and 7 make 8 points.
                if (point <= last)
                    return fail(glyf_, fmt::format("glyph {}: contour ends out of order", g));
                last = point;
            }
            const uint64_t points = uint64_t(last) + 1;
            uint64_t p = ends + uint64_t(contours) * 2;
            p += 2 + glyf_.u16(p);  // instructions
            uint64_t xBytes = 0, yBytes = 0;
            // One flag byte can stand for several points, so the loop advances by runs and only
            // adds up the coordinate bytes. An instruction length that pushes p past the end is
            // caught by the first test inside, as there is at least one point.
            for (uint64_t i = 0; i < points;) {
                if (p >= end) return cut();
                const uint8_t flags = glyf_.u8(p++);
                uint64_t repeat = 1;
                if (flags & 8) {
                    if (p >= end) return cut();
                    repeat += glyf_.u8(p++);
                }
                // A run longer than the points left is trimmed, so that coordinates are counted
                // for existing points only.
                if (repeat > points - i) repeat = points - i;
                // A short coordinate takes 1 byte, one equal to the previous point's takes none,
                // and others take 2. Flags 10 with a repeat byte of 3 cover 4 points: 4 bytes of x
                // and 8 of y.
                xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
                yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
                i += repeat;
            }
            if (p + xBytes + yBytes > end) return cut();
        } else if (contours < 0) {
            uint64_t p = at + 10;
            // Each part advances p by at least 6 bytes, so the loop ends at the glyph's end even
            // if the "more" bit is always set.
            for (bool more = true; more;) {
                if (p + 4 > end) return cut();
                const uint16_t flags = glyf_.u16(p);
                const uint16_t part = glyf_.u16(p + 2);
                p += 4;
                // The reader only places parts by x and y offsets.
                if (!(flags & 2))
                    return fail(glyf_, fmt::format("glyph {}: a part placed by points", g));
                // glyphs() indexes its lists and states with these numbers, so they must be in
                // range before they are stored.
                if (part >= numGlyphs_)
                    return fail(glyf_, fmt::format("glyph {}: part {} is not a glyph", g, part));
                parts.push_back(part);
                // Offsets are two words or two bytes, followed by one scale, separate x and y
                // scales, a full 2×2 matrix or nothing.
                p += (flags & 1) ? 4 : 2;
                p += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
                if (p > end) return cut();
                more = flags & 32;
            }
        }
        return true;
    }

    // Every character map the reader may pick (Unicode ones), in every format it reads.
    bool cmap() {
        if (!cmap_.fits(0, 4)) return fail(cmap_, "too short");
        const uint16_t count = cmap_.u16(2);
        if (!cmap_.fits(4, uint64_t(count) * 8)) return fail(cmap_, "encoding records cut short");
        bool any = false;
        for (uint16_t i = 0; i < count; ++i) {
            const uint64_t rec = 4 + uint64_t(i) * 8;
            const uint16_t platform = cmap_.u16(rec), encoding = cmap_.u16(rec + 2);
            // Records for other platforms or encodings are passed over, so their offsets are not
            // followed and cannot fail the font.
            if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
            any = true;
            if (!characterMap(cmap_.u32(rec + 4))) return false;
        }
        if (!any) return fail(cmap_, "no Unicode character map");
        return true;
    }

    // `at` counts from the start of cmap. The leading 4 bytes hold the format, which decides how
    // the rest is measured.
    bool characterMap(uint64_t at) {
        const auto cut = [&] { return fail(cmap_, "a character map runs past the table"); };
        if (!cmap_.fits(at, 4)) return cut();
        const uint16_t format = cmap_.u16(at);
        switch (format) {
            case 0:
                return cmap_.fits(at, cmap_.u16(at + 2)) && cmap_.u16(at + 2) >= 6 ? true : cut();
            case 6:
                return cmap_.fits(at, 10 + uint64_t(cmap_.u16(at + 8)) * 2) ? true : cut();
            case 12:
            case 13: {
                if (!cmap_.fits(at, 16)) return cut();
                const uint32_t groups = cmap_.u32(at + 12);
                // The first test keeps the size of all groups, 12 bytes each, within a signed
                // 32-bit number; the second keeps them inside the table.
                if (groups > 0x7FFFFFFF / 12 || !cmap_.fits(at + 16, uint64_t(groups) * 12))
                    return cut();
                return true;
            }
            case 4: {
                if (!cmap_.fits(at, 14)) return cut();
                const uint16_t segX2 = cmap_.u16(at + 6);
                const uint32_t segs = segX2 / 2;
                if (segs == 0 || segX2 % 2) return fail(cmap_, "a character map has no segments");
                // The reader's binary search trusts these three; they follow from the count.
                uint32_t range = 1, selector = 0;
                // Finds the largest power of two not above the segment count. For 39 segments that
                // is 32 with selector 5, so the stored fields must be 64, 5 and 78 - 64 = 14.
                while (range * 2 <= segs) {
                    range *= 2;
                    ++selector;
                }
                if (cmap_.u16(at + 8) != range * 2 || cmap_.u16(at + 10) != selector ||
                    cmap_.u16(at + 12) != segX2 - range * 2)
                    return fail(cmap_, "a character map's search fields do not match its size");
                // Four arrays of segX2 bytes follow one another, with 2 bytes of padding after the
                // first. Testing the last one covers those before it.
                const uint64_t ends = at + 14, starts = ends + segX2 + 2, deltas = starts + segX2,
                               ranges = deltas + segX2;
                if (!cmap_.fits(ranges, segX2)) return cut();
                for (uint32_t s = 0; s < segs; ++s) {
                    const uint16_t first = cmap_.u16(starts + s * 2),
                                   last = cmap_.u16(ends + s * 2);
                    const uint16_t offset = cmap_.u16(ranges + s * 2);
                    if (offset == 0 || first > last) continue;
                    // The offset counts from its own entry in `ranges`, and the last character
                    // reads furthest. For segment 2 with offset 10 and characters 65 to 90 that is
                    // ranges + 4 + 10 + 50. An offset of 0 uses the delta alone and reads no glyph
                    // array.
                    if (!cmap_.fits(ranges + s * 2 + offset + uint64_t(last - first) * 2, 2))
                        return cut();
                }
                return true;
            }
            default:
                return fail(cmap_, fmt::format("character map format {} is not read", format));
        }
    }

    bool kern() {
        if (!kern_.present()) return true;
        if (!kern_.fits(0, 12)) return fail(kern_, "too short");
        if (kern_.u16(2) < 1 || kern_.u16(8) != 1) return true;  // not a form the reader uses
        // Pairs start at byte 18 and take 6 bytes each, so 100 pairs end at byte 618.
        if (!kern_.fits(18, uint64_t(kern_.u16(10)) * 6)) return fail(kern_, "pairs cut short");
        return true;
    }

    // The largest index a coverage table gives (-1 for none), or -2 when it is malformed.
    int64_t coverage(uint64_t at) {
        if (!gpos_.fits(at, 4)) return -2;
        const uint16_t count = gpos_.u16(at + 2);
        if (gpos_.u16(at) == 1)
            return gpos_.fits(at + 4, uint64_t(count) * 2) ? int64_t(count) - 1 : -2;
        if (gpos_.u16(at) != 2) return -1;  // the reader finds nothing in other formats
        if (!gpos_.fits(at + 4, uint64_t(count) * 6)) return -2;
        int64_t most = -1;
        for (uint16_t r = 0; r < count; ++r) {
            const uint64_t rec = at + 4 + uint64_t(r) * 6;
            const int64_t first = gpos_.u16(rec), last = gpos_.u16(rec + 2);
            // A range gives its first glyph the stored start index and counts up: glyphs 10 to 14
            // starting at 3 reach index 7. Reversed ranges cover nothing and are skipped.
            if (last >= first && gpos_.u16(rec + 4) + last - first > most)
                most = gpos_.u16(rec + 4) + last - first;
        }
        return most;
    }

    // Tests only that a class table's array fits: 2 bytes per glyph in format 1, 6 bytes per range
    // in format 2.
    bool classes(uint64_t at) {
        if (!gpos_.fits(at, 6)) return false;
        if (gpos_.u16(at) == 1) return gpos_.fits(at + 6, uint64_t(gpos_.u16(at + 4)) * 2);
        if (gpos_.u16(at) == 2) return gpos_.fits(at + 4, uint64_t(gpos_.u16(at + 2)) * 6);
        return true;  // the reader gives no class for other formats
    }

    // The pair adjustments the reader uses for kerning, every offset in them followed.
    bool gpos() {
        if (!gpos_.present()) return true;
        const auto bad = [&] { return fail(gpos_, "a pair adjustment lies outside the table"); };
        if (!gpos_.fits(0, 10)) return fail(gpos_, "too short");
        if (gpos_.u16(0) != 1 || gpos_.u16(2) != 0) return true;  // a version the reader skips
        const uint64_t list = gpos_.u16(8);
        if (!gpos_.fits(list, 2)) return bad();
        const uint16_t lookups = gpos_.u16(list);
        if (!gpos_.fits(list + 2, uint64_t(lookups) * 2)) return bad();
        for (uint16_t i = 0; i < lookups; ++i) {
            const uint64_t lookup = list + gpos_.u16(list + 2 + uint64_t(i) * 2);
            if (!gpos_.fits(lookup, 6)) return bad();
            if (gpos_.u16(lookup) != 2) continue;
            const uint16_t subtables = gpos_.u16(lookup + 4);
            if (!gpos_.fits(lookup + 6, uint64_t(subtables) * 2)) return bad();
            for (uint16_t s = 0; s < subtables; ++s) {
                const uint64_t sub = lookup + gpos_.u16(lookup + 6 + uint64_t(s) * 2);
                if (!gpos_.fits(sub, 16)) return bad();
                const int64_t most = coverage(sub + gpos_.u16(sub + 2));
                if (most < -1) return bad();
                // Only subtables whose single value is the first glyph's advance go further. The
                // sizes below depend on it: a pair is a glyph index plus one value, 4 bytes, and a
                // class cell is 2 bytes.
                if (gpos_.u16(sub + 4) != 4 || gpos_.u16(sub + 6) != 0) continue;
                if (gpos_.u16(sub) == 1) {
                    const uint16_t sets = gpos_.u16(sub + 8);
                    // The highest coverage index must name an existing set; with 3 sets, 2 is the
                    // largest allowed. An empty coverage gives -1 and passes even with no sets.
                    if (most >= sets || !gpos_.fits(sub + 10, uint64_t(sets) * 2)) return bad();
                    for (uint16_t p = 0; p < sets; ++p) {
                        const uint64_t set = sub + gpos_.u16(sub + 10 + uint64_t(p) * 2);
                        if (!gpos_.fits(set, 2) ||
                            !gpos_.fits(set + 2, uint64_t(gpos_.u16(set)) * 4))
                            return bad();
                    }
                } else if (gpos_.u16(sub) == 2) {
                    if (!classes(sub + gpos_.u16(sub + 8)) || !classes(sub + gpos_.u16(sub + 10)))
                        return bad();
                    // One cell for every combination of first and second class, so 20 by 30
                    // classes need 1200 bytes. The product is taken in 64 bits to keep it from
                    // overflowing.
                    const uint64_t cells = uint64_t(gpos_.u16(sub + 12)) * gpos_.u16(sub + 14);
                    if (!gpos_.fits(sub + 16, cells * 2)) return bad();
                }
            }
        }
        return true;
    }

    // Borrowed from the caller, and shared by the tables below, which hold no bytes of their own.
    const unsigned char* data_ = nullptr;
    Table file_;
    Table head_, maxp_, hhea_, hmtx_, loca_, glyf_, cmap_, kern_, gpos_;
    // Wider than the 16 bits it is read from, so numGlyphs_ + 1 does not wrap at 65535.
    uint32_t numGlyphs_ = 0;
    bool longLoca_ = false;
    std::string why_;
};

}  // namespace

bool CheckTrueType(const unsigned char* data, size_t size, std::string& why) {
    return Checker(data, size).run(why);
}

}  // namespace engine
