// What the bot looks at: the running game's managers and windows, found without creating
// anything (a manager asked for too early would otherwise be made in the boot scene).
#pragma once

#include <vector>

class GameManager;
class Npc;
class UiManager;

namespace engine {
class SceneObject;
}

namespace talkisle::app {

// The in-game controller once the in-game scene has enabled it; nothing while booting.
GameManager* RunningGame();
// The UI root once it exists.
UiManager* RunningUi();
// True while the level-change wipe covers part of the screen.
bool WipeRunning();
// The shown guide window, or nothing.
engine::SceneObject* ShownGuide();
// The people of the open level that can still be met: shown and with their collider on.
std::vector<Npc*> PeopleToMeet(GameManager& game);

}  // namespace talkisle::app
