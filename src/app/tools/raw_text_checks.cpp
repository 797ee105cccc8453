/*
 * Reads the file of a found table again as plain lines, cuts them with SplitRawRow and reports
 * what the parsed rows no longer show. Run handles one table: Bytes looks at every line, the
 * header included, Quotes at the lines after it, and Positions at the rows the reader has already
 * parsed. The pieces are views into the current line, which lets Bytes trace a byte's address back
 * to its column.
 */
#include "app/tools/raw_text_checks.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "app/tools/raw_cells.h"
#include "app/tools/recorded_tables.h"

namespace talkisle::app {

namespace {

// Length of the UTF-8 sequence at `s[i]`, or 0 when it is not valid UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t Utf8Sequence(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    // Lead bytes 0x80 to 0xC1 give 0: they are continuation bytes or would start an overlong
    // two-byte form.
    size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (n == 0 || b > 0xF4 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // A second byte exists here, since n is at least 2 and the length was checked. Four leads
    // narrow its range: E0 80 would be overlong, ED A0 a surrogate, F0 80 overlong and F4 90 past
    // U+10FFFF.
    const unsigned char b1 = byte(i + 1);
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) || (b == 0xF0 && b1 < 0x90) ||
        (b == 0xF4 && b1 >= 0x90))
        return 0;
    return n;
}

class RawChecker {
  public:
    RawChecker(const RecordedTables& tables, Findings& findings) : t_(tables), f_(findings) {}

    void Run(Table which) {
        const RecordedTable& t = t_[which];
        // A table whose load failed at some line still counts as found, so its text is checked
        // too.
        if (!t.found) return;
        const std::vector<std::string> lines = t.RawLines();
        if (lines.empty()) return;
        const GCSVParser::Columns header(t.strFields());
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string_view line = lines[i];
            if (i == 0 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
            const RawRow row = SplitRawRow(line, header.size());
            Bytes(which, int(i + 1), line, row, header);
            if (i > 0) Quotes(which, int(i + 1), row, header);
        }
        Positions(which);
    }

  private:
    Place AtLine(Table which, int line, std::string column) const {
        return Place{which, -1, line, std::move(column)};
    }

    // The column a byte of the line falls in, for messages; "" past the last column.
    static std::string ColumnOf(const char* at, const RawRow& row,
                                const GCSVParser::Columns& header) {
        // The end address counts as inside, so a separator belongs to the column before it: in a,b
        // the comma falls in the first column.
        for (size_t c = 0; c < row.cells.size(); ++c)
            for (std::string_view piece : row.cells[c].pieces)
                if (at >= piece.data() && at <= piece.data() + piece.size())
                    return c < header.size() ? std::string(header.name(c)) : std::string();
        return std::string();
    }

    void Bytes(Table which, int line, std::string_view text, const RawRow& row,
               const GCSVParser::Columns& header) {
        for (size_t i = 0; i < text.size();) {
            const unsigned char b = static_cast<unsigned char>(text[i]);
            const std::string column = ColumnOf(text.data() + i, row, header);
            if (b == 0) {
                f_.Error(AtLine(which, line, column),
                         "a NUL byte (the text is cut there on screen)");
            } else if ((b < 0x20 && b != '\t' && !(b == '\r' && i + 1 == text.size())) ||
                       b == 0x7F) {
                f_.Error(AtLine(which, line, column),
                         fmt::format("control character 0x{:02X} in the text", b));
            }
            // NUL and control characters are valid one-byte sequences, so they are not reported
            // twice. After a bad byte the scan moves on by one: E2 82 at the end of a line gives
            // two findings.
            const size_t n = Utf8Sequence(text, i);
            if (n == 0) {
                f_.Error(AtLine(which, line, column),
                         fmt::format("byte 0x{:02X} at position {} is not UTF-8", b, i + 1));
                ++i;
            } else {
                i += n;
            }
        }
    }

    void Quotes(Table which, int line, const RawRow& row, const GCSVParser::Columns& header) {
        for (size_t c = 0; c < row.cells.size() && c < header.size(); ++c) {
            // Joining without the separators cannot create a doubled quote: a piece that ends with
            // a quote closes its cell, so no further piece follows it.
            std::string joined;
            for (std::string_view piece : row.cells[c].pieces) joined += piece;
            std::string_view text = joined;
            while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
            while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
            const std::string column(header.name(c));
            // The length test catches a lone quote, which opens the cell but cannot also close it.
            if (row.cells[c].quoted && (text.size() < 2 || text.back() != '"'))
                f_.Error(AtLine(which, line, column),
                         "a quote is never closed (the reader takes the rest of the line into "
                         "this cell)");
            // A cell of just two quotes is an empty quoted cell and passes.
            if (text.find("\"\"") != std::string_view::npos && text != "\"\"")
                f_.Error(AtLine(which, line, column),
                         "doubled quotes (\"\"): the reader drops every quote, so none is shown");
        }
    }

    // The game finds a row by its position, not by its index cell.
    void Positions(Table which) {
        for (size_t r = 0; r < t_.size(which); ++r) {
            if (!t_.HasNumber(which, r, "index")) continue;  // reported already
            const int32_t index = t_.Value(which, r, "index");
            if (index != static_cast<int32_t>(r)) {
                // With index cells 0, 1, 3 the finding is at row 2: index 3, position 2.
                f_.Error(Place::Cell(t_, which, r, "index"),
                         fmt::format("index {} differs from the row's position {} (the game reads "
                                     "rows by position, so every line after this one is off)",
                                     index, r));
                return;  // one is enough: the rest follow from it
            }
        }
    }

    const RecordedTables& t_;
    Findings& f_;
};

}  // namespace

void CheckRawText(const RecordedTables& tables, Findings& findings) {
    RawChecker checker(tables, findings);
    for (int i = 0; i < kTableCount; ++i) checker.Run(static_cast<Table>(i));
}

}  // namespace talkisle::app
