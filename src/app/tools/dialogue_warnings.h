// The writer's warnings of `talkisle check-data`: what plays badly though the game runs.
//
// - a follow-up row that offers again the line that led to its answer;
// - a follow-up row with two or three rude lines (like below 0), so that the picker can offer
//   nothing but rude lines;
// - a greeting, line or job whose text (or greeting whose line) appears twice;
// - a text with blanks after a comma inside quotes (the reader shows "Well, maybe" as
//   "Well,maybe") or cut short by a comma;
// - a cell with blanks before or after it (the reader drops them).
#pragma once

#include "app/tools/recorded_tables.h"

namespace talkisle::app {

void WarnAboutDialogue(const RecordedTables& tables, Findings& findings);

}  // namespace talkisle::app
