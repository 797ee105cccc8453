// Checks of `check-data` on the table files as written, for what the game's reader takes
// differently without a word: an `index` cell that differs from the row's position (the game
// reads rows by position), doubled quotes (the reader drops every quote), a quote that is never
// closed (the reader joins the rest of the line into the cell), bytes that are not UTF-8, and
// NUL or other control characters. Each is an error naming the line and column.
#pragma once

namespace talkisle::app {

class RecordedTables;
class Findings;

void CheckRawText(const RecordedTables& tables, Findings& findings);

}  // namespace talkisle::app
