// How the bot picks what to say: which say row an offered line is, and which of the two
// offered lines to take.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace talkisle::app {

// The say id among `candidates` whose text is `text`; else the first say id of the whole say
// table with that text; nothing when no row says it.
std::optional<int> SayIdOfLine(const std::string& text, const std::vector<int>& candidates);

// The line to take of two offered: smart takes the higher like value (the first on a tie),
// random either one, drawn from the run's seeded random numbers. Returns 0 or 1.
int ChooseLine(AutoplayMode mode, int firstLike, int secondLike);

// The say ids a greeting picker can offer (one per greeting row, in row order).
std::vector<int> GreetingSayIds();

}  // namespace talkisle::app
