// The runs that draw: in a window with real time until it is closed (or the run's limits are
// reached), and the screenshot run that draws the frame at a simulated time to a PNG and exits.
#pragma once

#include <optional>
#include <string>

#include "app/options.h"

namespace talkisle::app {

// Opens the window and plays; returns the exit status. Returns nothing, with `error` saying
// why, when no window can be had (nothing of the game has started then).
std::optional<int> RunWindow(const Options& options, std::string& error);

// Draws the frame at --at seconds of simulated time to the --screenshot file and exits: 0 when
// written; 2, with one line on stderr, when there is no offscreen context or the file could not
// be written.
int RunScreenshot(const Options& options);

}  // namespace talkisle::app
