#include "app/headless_run.h"

#include <cstdio>
#include <string>

#include "app/run_limits.h"
#include "app/session.h"
#include "platform/time/frame_loop.h"

namespace talkisle::app {

namespace {
constexpr float kFixedStep = 1.0f / 60.0f;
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
    RunLimits limits(options);
    do {
        engine::FrameLoop::Step(kFixedStep);
    } while (!limits.Reached());
    EndGame();
    return 0;
}

}  // namespace talkisle::app
