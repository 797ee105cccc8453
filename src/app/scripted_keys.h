// The keys of --press: each pressed in the first frame at or after its time and let go in the
// next one, as a player at the keyboard would (screenshots of windows the keys open, tests).
#pragma once

#include <memory>
#include <vector>

#include "app/options.h"
#include "platform/time/frame_loop.h"

namespace talkisle::app {

class ScriptedKeys : public engine::FrameSystem {
  public:
    explicit ScriptedKeys(const std::vector<KeyPress>& presses);
    ~ScriptedKeys() override;
    void Run(engine::Phase phase) override;

  private:
    struct Pending {
        KeyPress press;
        bool down = false;
        bool up = false;
    };
    std::vector<Pending> pending_;
};

// Null when the command line presses no key.
std::unique_ptr<ScriptedKeys> StartScriptedKeys(const Options& options);

}  // namespace talkisle::app
