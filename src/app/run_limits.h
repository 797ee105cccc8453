// When a run stops: after N finished levels, S simulated seconds or N frames (whichever the
// command line gave), or never.
#pragma once

#include <cstdint>

#include "app/options.h"

namespace talkisle::app {

class RunLimits {
  public:
    explicit RunLimits(const Options& options);

    // Call once per frame, after the frame ran. Levels are counted as rises of the stored
    // level the game saves when a level is finished.
    bool Reached();
    int levelsFinished() const { return levelsFinished_; }

  private:
    const Options& options_;
    int lastStoredLevel_ = -1;
    int levelsFinished_ = 0;
};

}  // namespace talkisle::app
