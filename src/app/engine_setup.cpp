/*
 * Hands the parsed options to the engine's global settings one after another and stops at the
 * first that cannot be met. The steps that can fail come first, so platform, ads, insets and seed
 * are touched only once the files are settled. A false return does not undo the steps already
 * taken.
 */
#include "app/engine_setup.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/assets/asset_root.h"
#include "platform/device/log.h"
#include "platform/device/platform_info.h"
#include "platform/device/random.h"
#include "platform/device/screen.h"
#include "platform/device/stored_settings.h"
#include "platform/device/trace.h"
#include "platform/services/ad_services.h"
#include "platform/services/analytics.h"

namespace talkisle::app {

unsigned long long RunSeed(const Options& options) {
    if (options.seed) return *options.seed;
    // Being static, the value is drawn once per process: every call without --seed returns the
    // same number, so a seed reported elsewhere matches the one used here.
    static const unsigned long long drawn = std::random_device{}();
    return drawn;
}

bool ApplyOptions(const Options& options, const char* argv0, std::string& error) {
    if (!options.data.empty()) {
        if (!std::filesystem::is_directory(options.data)) {
            error = "talkisle: --data " + options.data + ": no such folder";
            return false;
        }
        engine::AssetRoot::Set(options.data);
    } else {
        engine::AssetRoot::Discover(argv0);
    }
    std::string why;
    if (!options.log.empty() && !engine::Log::OpenFile(options.log, &why)) {
        error = "talkisle: --log " + options.log + ": cannot open for writing (" + why + ")";
        return false;
    }
    if (!options.trace.empty() && !engine::Trace::Open(options.trace)) {
        error = "talkisle: --trace " + options.trace + ": cannot open for writing (" +
                std::strerror(errno) + ")";
        return false;
    }
    // Must come before the refusal test, which asks for Path() and so checks the file this run
    // will use, named or default.
    if (!options.prefs.empty()) engine::StoredSettings::SetPath(options.prefs);
    // A device or a FIFO given as the settings file would be replaced by the first save.
    if (auto refusal = engine::StoredSettings::Refusal(engine::StoredSettings::Path())) {
        error = "talkisle: " + *refusal;
        return false;
    }

    engine::PlatformKind kind = engine::PlatformKind::Desktop;
    engine::PlatformInfo::Parse(options.platform, kind);  // the parser already checked the name
    engine::PlatformInfo::SetKind(kind);
    engine::AndroidBridge::SetSimulatedApiLevel(options.androidApi);
    engine::AdServices::SetOffline(options.adsOffline);
    // Without --analytics the path stays as the engine has it.
    if (!options.analytics.empty()) engine::Analytics::SetPath(options.analytics);

    engine::Screen::SetSafeInsets({0.0f, 0.0f, options.safeTop, options.safeBottom});
    engine::Random::Seed(RunSeed(options));
    return true;
}

}  // namespace talkisle::app
