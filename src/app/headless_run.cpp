#include "app/headless_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/autoplay/autoplay.h"
#include "app/run_limits.h"
#include "app/scripted_keys.h"
#include "app/session.h"
#include "app/stop_signal.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "platform/device/backend.h"

namespace talkisle::app {

namespace {
// Without any limit a headless run would never end; an hour of play is plenty.
constexpr double kDefaultSeconds = 3600.0;

// TALKISLE_STOP_AT_LEVEL=1 ends the run after the first in-game frame whose level has spawned
// (its player placed, its first person copied): the end point of the boot benchmark.
bool StopAtFirstLevel() {
    const char* v = std::getenv("TALKISLE_STOP_AT_LEVEL");
    return v && std::strcmp(v, "1") == 0;
}
bool LevelSpawned() {
    return GameManager::IsValid() && GameManager::Inst()->Level() && GameManager::Inst()->Pc;
}
}  // namespace

int RunHeadless(const Options& given) {
    Options options = given;
    if (!options.levels && !options.seconds && !options.frames) options.seconds = kDefaultSeconds;

    std::string error;
    if (!StartGame(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // The fixed 1/60 s step and the 1080 x 1920 portrait screen, or the screen --window names
    // (a phone's page, whose layout and camera views differ from the default's).
    engine::BackendOptions screen;
    if (options.windowChosen) {
        screen.width = options.windowWidth;
        screen.height = options.windowHeight;
    }
    auto backend = engine::CreateHeadlessBackend(screen);
    const auto bot = StartAutoplay(options);
    const auto keys = StartScriptedKeys(options);
    RunLimits limits(options);
    const bool stopAtLevel = StopAtFirstLevel();
    do {
        backend->RunFrame();
        if (stopAtLevel && LevelSpawned()) break;
        if (AutoplayStalled(bot)) {
            EndGame();
            return 1;
        }
    } while (!limits.Reached() && !StopSignal::Received());
    EndGame();
    return 0;
}

}  // namespace talkisle::app
