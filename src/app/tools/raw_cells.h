// A line of a table file as it was written, cut into the cells the reader takes for each
// column but before it trims them and drops their quotes, so the writer's tools can tell what
// the reader would change: blanks around a cell, blanks after a comma inside quotes.
#pragma once

#include <string_view>
#include <vector>

namespace talkisle::app {

struct RawCell {
    // The pieces between separators, untrimmed; more than one when a quoted cell held commas
    // or tabs, which the reader rejoins with ",".
    std::vector<std::string_view> pieces;
    bool quoted = false;
};

struct RawRow {
    std::vector<RawCell> cells;  // one per header column the line reaches
    // Pieces after the last column, which the reader ignores.
    std::vector<std::string_view> leftover;
    // Blanks before the first cell and after the last piece, which the reader trims off.
    std::string_view lead, trail;
};

// Cuts `line` (one line of the file, a carriage return at its end allowed) for a header of
// `columns` names, taking the cells exactly as the reader does.
RawRow SplitRawRow(std::string_view line, size_t columns);

// White space the reader trims from a cell.
bool IsBlank(char c);

}  // namespace talkisle::app
