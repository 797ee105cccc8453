#include "app/run_limits.h"

#include <algorithm>

#include "core/tq_config.h"
#include "platform/device/stored_settings.h"
#include "platform/time/clock.h"

namespace talkisle::app {

RunLimits::RunLimits(const Options& options) : options_(options) {}

bool RunLimits::Reached() {
    // Read as the profile reads it: a first start (no stored level yet) plays level 1, and so
    // does a stored level below it.
    const int stored =
        std::max(engine::StoredSettings::GetInt("usr_level", TQConfig::Init_Lv), TQConfig::Init_Lv);
    if (lastStoredLevel_ >= 0 && stored > lastStoredLevel_)
        levelsFinished_ += stored - lastStoredLevel_;
    lastStoredLevel_ = stored;

    if (options_.levels && levelsFinished_ >= *options_.levels) return true;
    if (options_.seconds && engine::Time::time() >= *options_.seconds - 1e-9) return true;
    if (options_.frames && engine::Time::frameCount() + 1 >= *options_.frames) return true;
    return false;
}

}  // namespace talkisle::app
