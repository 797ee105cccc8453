/*
 * Queues the command line's key presses for the keyboard during the input phase. The object
 * registers itself with the frame loop for its whole life, and two flags per key see that one down
 * and one up are queued.
 */
#include "app/scripted_keys.h"

#include "platform/input/keyboard.h"
#include "platform/time/clock.h"

namespace talkisle::app {

namespace {
// Before the keyboard turns queued keys into this frame's presses.
constexpr int kPriority = -200;
}  // namespace

ScriptedKeys::ScriptedKeys(const std::vector<KeyPress>& presses) {
    for (const KeyPress& p : presses) pending_.push_back({p});
    engine::FrameLoop::Add(engine::Phase::Input, this, kPriority);
}

ScriptedKeys::~ScriptedKeys() {
    engine::FrameLoop::Remove(this);
}

void ScriptedKeys::Run(engine::Phase) {
    for (Pending& p : pending_) {
        const auto key = engine::Keyboard::FromName(p.press.key);
        if (!key || p.up) continue;
        // Tested before the time, so the up waits for the call after the down.
        if (p.down) {
            engine::Keyboard::QueueUp(*key);
            p.up = true;
        } else if (engine::Time::time() >= p.press.at) {
            engine::Keyboard::QueueDown(*key);
            p.down = true;
        }
    }
}

std::unique_ptr<ScriptedKeys> StartScriptedKeys(const Options& options) {
    if (options.presses.empty()) return nullptr;
    return std::make_unique<ScriptedKeys>(options.presses);
}

}  // namespace talkisle::app
