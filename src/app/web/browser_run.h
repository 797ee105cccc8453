// The run in the browser's page: frames come from the browser's animation frames, so this
// returns at once and the run goes on after main has returned. While the bot plays, each
// frame is the headless run's fixed step, so a seed plays out exactly as it does headless.
#pragma once

#include <string>

#include "app/options.h"

namespace talkisle::app {

// Starts the run on the page's canvas; returns the exit status of the start: 0 when the
// frames are running, 2 (after page_state::Failed) when the game could not start.
int RunInBrowser(const Options& options);

}  // namespace talkisle::app
