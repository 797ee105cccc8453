/*
 * Decides after each frame whether the run is over, counting finished levels from the total found
 * at construction.
 */
#include "app/run_limits.h"

#include "game/game_manager.h"
#include "platform/time/clock.h"

namespace talkisle::app {

RunLimits::RunLimits(const Options& options)
    : options_(options), finishedBefore_(GameManager::LevelsFinished()) {}

int RunLimits::levelsFinished() const {
    return GameManager::LevelsFinished() - finishedBefore_;
}

bool RunLimits::Reached() {
    if (options_.levels && levelsFinished() >= *options_.levels) return true;
    if (options_.seconds && engine::Time::time() >= *options_.seconds - 1e-9) return true;
    // With frames set to 1 this holds while frameCount() is still 0.
    if (options_.frames && engine::Time::frameCount() + 1 >= *options_.frames) return true;
    return false;
}

}  // namespace talkisle::app
