#include "app/headless_run.h"

#include <cstdio>
#include <string>

#include "app/autoplay/autoplay.h"
#include "app/run_limits.h"
#include "app/session.h"
#include "platform/device/backend.h"

namespace talkisle::app {

namespace {
// Without any limit a headless run would never end; an hour of play is plenty.
constexpr double kDefaultSeconds = 3600.0;
}  // namespace

int RunHeadless(const Options& given) {
    Options options = given;
    if (!options.levels && !options.seconds && !options.frames) options.seconds = kDefaultSeconds;

    std::string error;
    if (!StartGame(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // The fixed 1/60 s step and the 1080 x 1920 portrait screen.
    auto backend = engine::CreateHeadlessBackend({});
    const auto bot = StartAutoplay(options);
    RunLimits limits(options);
    do {
        backend->RunFrame();
    } while (!limits.Reached());
    EndGame();
    return 0;
}

}  // namespace talkisle::app
