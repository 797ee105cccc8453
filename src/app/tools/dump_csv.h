// `talkisle dump-csv FILE`: prints every row of a table file as the game's reader delivers it,
// one JSON object per line (column -> cell text, keys in header order) and nothing else.
#pragma once

#include <iosfwd>
#include <string>

namespace talkisle::app {

// Returns the exit status: 0 when the rows were printed; 2 (with one line on `err`) for an
// unreadable file or a column named twice.
int DumpCsv(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace talkisle::app
