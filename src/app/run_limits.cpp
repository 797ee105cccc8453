#include "app/run_limits.h"

#include "platform/device/stored_settings.h"
#include "platform/time/clock.h"

namespace talkisle::app {

RunLimits::RunLimits(const Options& options) : options_(options) {}

bool RunLimits::Reached() {
    const int stored = engine::StoredSettings::GetInt("usr_level", 0);
    if (lastStoredLevel_ >= 0 && stored > lastStoredLevel_) levelsFinished_ += stored - lastStoredLevel_;
    lastStoredLevel_ = stored;

    if (options_.levels && levelsFinished_ >= *options_.levels) return true;
    if (options_.seconds && engine::Time::time() >= *options_.seconds - 1e-9) return true;
    if (options_.frames && engine::Time::frameCount() + 1 >= *options_.frames) return true;
    return false;
}

}  // namespace talkisle::app
