// The headless run: no window, a fixed 1/60 s step, as fast as the machine goes.
#pragma once

#include "app/options.h"

namespace talkisle::app {

// Runs the game until the run's limits are reached. Returns the process exit status.
int RunHeadless(const Options& options);

}  // namespace talkisle::app
