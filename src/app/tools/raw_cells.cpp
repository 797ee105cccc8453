/*
 * Cuts a written line into cells that are views into the caller's text, so that text must outlive
 * the row. Trimming serves to find the ends of the line and to look for quotes; the pieces
 * themselves keep their inner blanks.
 */
#include "app/tools/raw_cells.h"

#include "core/integer_text.h"

namespace talkisle::app {

bool IsBlank(char c) {
    return integer_text::IsSpace(c);
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

RawRow SplitRawRow(std::string_view line, size_t columns) {
    RawRow row;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view body = Trim(line);
    // A blank line puts its whole text in lead and leaves trail empty.
    const size_t start =
        body.empty() ? line.size() : static_cast<size_t>(body.data() - line.data());
    row.lead = line.substr(0, start);
    row.trail = line.substr(start + body.size());

    std::vector<std::string_view> pieces;
    size_t from = 0;
    // Runs one step past the end to push the last piece; an empty body still gives one empty
    // piece.
    for (size_t i = 0; i <= body.size(); ++i) {
        if (i == body.size() || body[i] == ',' || body[i] == '\t') {
            pieces.push_back(body.substr(from, i - from));
            from = i + 1;
        }
    }
    size_t j = 0;
    for (size_t k = 0; k < columns && j < pieces.size(); ++k) {
        RawCell cell;
        const std::string_view first = Trim(pieces[j]);
        cell.quoted = !first.empty() && first.front() == '"';
        if (!cell.quoted) {
            cell.pieces.push_back(pieces[j++]);
        } else {
            // The reader's rule: pieces are taken until the text so far ends with a quote.
            while (j < pieces.size()) {
                // For "a, b",c the first cell takes the two pieces before the second comma, and c
                // starts the next cell.
                cell.pieces.push_back(pieces[j]);
                const std::string_view piece = Trim(pieces[j++]);
                if (!piece.empty() && piece.back() == '"') break;
            }
        }
        row.cells.push_back(std::move(cell));
    }
    row.leftover.assign(pieces.begin() + static_cast<std::ptrdiff_t>(j), pieces.end());
    return row;
}

}  // namespace talkisle::app
