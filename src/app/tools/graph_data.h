// `talkisle graph-data [DIR] [--dot]`: the dialogue graph of the tables under DIR/Data as a
// picture a writer reads at a glance. Greetings stand at the top; player lines (rounded) and
// answers (square) are boxes coloured by their like value, red for rude to green for nice;
// arrows run from a line to its answers (solid) and from an answer to the lines offered next
// (dashed). Lines no greeting leads to are grey and dashed; rows with a check-data error have
// a red frame and those with a warning an orange one, the finding in their tooltip; a link to
// a say id outside the say table ends at a red octagon. SVG is drawn by Graphviz's `dot`;
// --dot writes the DOT text instead.
#pragma once

#include <iosfwd>
#include <string>

namespace talkisle::app {

class RecordedTables;

// The graph as DOT text.
std::string DialogueDot(const RecordedTables& tables);

// Returns 0, or 2 when DIR is not a folder or dot cannot be run.
int GraphData(const std::string& dir, bool dot, std::ostream& out, std::ostream& err);

}  // namespace talkisle::app
