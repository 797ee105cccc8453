/*
 * Runs the game in a window or on the screenshot backend. Both ways create the backend, start the
 * game, then the bot and the scripted keys, and loop over frames until something ends the run.
 * Once the game has started, each return is preceded by EndGame while the backend still exists.
 */
#include "app/window_run.h"

#include <cstdio>

#include "app/autoplay/autoplay.h"
#include "app/run_limits.h"
#include "app/scripted_keys.h"
#include "app/session.h"
#include "app/stop_signal.h"
#include "app/table_reload.h"
#include "platform/assets/asset_root.h"
#include "platform/device/backend.h"

namespace talkisle::app {

namespace {
engine::BackendOptions backendOptions(const Options& o) {
    engine::BackendOptions b;
    b.width = o.windowWidth;
    b.height = o.windowHeight;
    b.screenshotFile = o.screenshot;
    b.screenshotAt = o.screenshotAt;
    return b;
}
}  // namespace

// An empty result means there is no window backend, and error is left for the caller to report. A
// failed game start is printed here and gives 2; a stalled bot gives 1.
std::optional<int> RunWindow(const Options& options, std::string& error) {
    auto backend = engine::CreateWindowBackend(backendOptions(options), error);
    if (!backend) return std::nullopt;
    std::string startError;
    if (!StartGame(startError)) {
        std::fprintf(stderr, "%s\n", startError.c_str());
        return 2;
    }
    const auto bot = StartAutoplay(options);
    const auto keys = StartScriptedKeys(options);
    // Closing the window ends the run; limits from the command line apply as well.
    RunLimits limits(options);
    // A writer's saved table is heard in the next interview without a restart.
    TableReload reload(engine::AssetRoot::Get());
    // The signal is tested before a frame and the limits after it, so a limit already met still
    // lets one frame run.
    while (!StopSignal::Received() && backend->RunFrame() && !limits.Reached()) {
        if (AutoplayStalled(bot)) {
            EndGame();
            return 1;
        }
        reload.Poll();
    }
    EndGame();
    return 0;
}

int RunScreenshot(const Options& options) {
    std::string error;
    auto backend = engine::CreateScreenshotBackend(backendOptions(options), error);
    if (!backend) {
        std::fprintf(stderr, "talkisle: %s\n", error.c_str());
        return 2;
    }
    if (!StartGame(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const auto bot = StartAutoplay(options);
    const auto keys = StartScriptedKeys(options);
    while (!StopSignal::Received() && backend->RunFrame()) {
        if (AutoplayStalled(bot)) {
            EndGame();
            return 1;
        }
    }
    EndGame();
    // The loop can end the same way on success and on failure, so the backend's error text decides
    // the status.
    if (!backend->error().empty()) {
        std::fprintf(stderr, "talkisle: %s\n", backend->error().c_str());
        return 2;
    }
    return 0;
}

}  // namespace talkisle::app
