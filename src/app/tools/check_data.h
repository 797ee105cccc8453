// `talkisle check-data [DIR]`: loads the five dialogue tables under DIR/Data (DIR is an asset
// root; default: the game's own) with the game's reader and checks what the interview relies
// on. Every finding is one line on `out`, naming the file, the row position (with its line in
// the file) and the column:
//
//   error: Data/interview - dAnswer.csv: row 4 (line 6), column "A2": say id 90 is not a row
//          of the say table (80 rows)
//
// Errors: a missing file, a column missing or named twice, a numeric cell that is missing or
// not a whole number (the game would read 0), a say id outside the say table, a player line
// (greeting or follow-up) without an answer row, an answer line without a question row, an
// empty job or greeting table, a row marked unused (ids -1, -1, -1) that the game would read.
// Also errors: what raw_text_checks.h finds in the files as written, and, when DIR has
// templates or scenes, what content_check.h finds in them (a file that does not parse or nests
// too deep, a key leaving DIR, a missing core template or scene, a level without spawn points).
// Warnings: lines no greeting leads to, empty texts, texts too long for a speech bubble, and
// the writer's warnings of dialogue_warnings.h.
#pragma once

#include <iosfwd>
#include <string>

namespace talkisle::app {

// Longest line text, in characters, that still fits a phone speech bubble.
inline constexpr int kBubbleTextMax = 60;

class RecordedTables;
class Findings;

// Every check over tables already read; returns the number of errors.
int CheckTables(const RecordedTables& tables, Findings& findings);

// Checks the tables under `dir`/Data (empty: the current asset root). Returns 0 when no error
// was found (warnings allowed), 1 on any error, 2 when `dir` is not a folder.
int CheckData(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace talkisle::app
