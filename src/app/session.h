// One run of the game, shared by the headless and the window runs: boots the game's first
// scene and ends the run cleanly (settings flushed, trace and log closed).
#pragma once

#include <string>

namespace talkisle::app {

// Loads the boot scene into the active scene. Returns false with `error` set when the scene
// cannot be loaded.
bool StartGame(std::string& error);

// Flushes stored settings and closes the trace and the log.
void EndGame();

}  // namespace talkisle::app
