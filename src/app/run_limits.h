// When a run stops: after N finished levels, S simulated seconds or N frames (whichever the
// command line gave), or never.
#pragma once

#include <cstdint>

#include "app/options.h"

namespace talkisle::app {

class RunLimits {
  public:
    explicit RunLimits(const Options& options);

    // Call once per frame, after the frame ran. Levels are those finished by play in this run,
    // counted as their closing wipes end (the stored level stops rising at its cap).
    bool Reached();
    int levelsFinished() const;

  private:
    const Options& options_;
    int finishedBefore_;
};

}  // namespace talkisle::app
