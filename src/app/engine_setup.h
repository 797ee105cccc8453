// Applies the command line to the engine before anything of the game runs: where the assets,
// settings, log and trace go, the seed, and what platform the run pretends to be.
#pragma once

#include <string>

#include "app/options.h"

namespace talkisle::app {

// Returns false with `error` set (a one-line message) when a file named on the command line
// cannot be opened or the asset root does not exist.
bool ApplyOptions(const Options& options, const char* argv0, std::string& error);

// The seed this run uses: --seed, else one drawn from the machine.
unsigned long long RunSeed(const Options& options);

}  // namespace talkisle::app
