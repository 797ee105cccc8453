/*
 * Holds the parts of the pausing windows that do not depend on the window's type. Nothing here
 * remembers who paused the frame loop, so a caller keeps the result of Pause() and calls Unpause()
 * only if it was true.
 */
#include "game/pausing_window.h"

#include "game/ui_manager.h"
#include "platform/device/log.h"
#include "platform/time/frame_loop.h"
#include "shell/game_sounds.h"

namespace pausing_window {

engine::SceneObject* Canvas(const char* what) {
    engine::SceneObject* canvas = UiManager::Inst()->tmCanvas();
    if (!canvas) engine::Log::Errorf("{}: there is no canvas to open the window on", what);
    return canvas;
}

void Click() {
    GameSounds::Effect("button");
}

engine::Button* FindButton(const engine::SceneObject& root, const char* key, const char* path) {
    engine::SceneObject* o = root.FindChild(path);
    engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!b) engine::Log::Errorf("{}: the window has no button \"{}\"", key, path);
    return b;
}

bool Pause() {
    // False tells the caller that the pause belongs to someone else and must outlast its window.
    if (engine::FrameLoop::Paused()) return false;
    engine::FrameLoop::SetPaused(true);
    return true;
}

void Unpause() {
    engine::FrameLoop::SetPaused(false);
}

}  // namespace pausing_window
