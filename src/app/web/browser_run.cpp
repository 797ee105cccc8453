#include "app/web/browser_run.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>

#include "app/autoplay/autoplay.h"
#include "app/run_limits.h"
#include "app/session.h"
#include "app/web/page_state.h"
#include "platform/device/backend.h"

namespace talkisle::app {

namespace {

// Members are destroyed in reverse order, so the backend outlives the bot and the limits.
struct BrowserRun {
    Options options;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<Autoplay> bot;
    std::unique_ptr<RunLimits> limits;
    bool firstFrameShown = false;
};

// Lives from the start of the run to its end; the browser calls Frame() in between.
BrowserRun* g_run = nullptr;

void Frame() {
    BrowserRun& run = *g_run;
    const bool going = run.backend->RunFrame();
    if (!run.firstFrameShown) {
        run.firstFrameShown = true;
        page_state::Running();
    }
    // A bot that has stopped making progress ends the run as a failure, as on the desktop.
    const bool stalled = AutoplayStalled(run.bot);
    if (going && !stalled && !run.limits->Reached()) return;
    emscripten_cancel_main_loop();
    EndGame();
    page_state::Ended();  // a stall's "failed" stays
    delete g_run;
    g_run = nullptr;
}

}  // namespace

int RunInBrowser(const Options& options) {
    auto run = std::make_unique<BrowserRun>();
    run->options = options;
    engine::BackendOptions b;
    b.stepFixed = options.autoplay != AutoplayMode::Off;
    std::string error;
    run->backend = engine::CreateWindowBackend(b, error);
    if (!run->backend) {
        page_state::Failed("talkisle: " + error);
        return 2;
    }
    if (!StartGame(error)) {
        page_state::Failed(error);
        return 2;
    }
    run->bot = StartAutoplay(run->options);
    run->limits = std::make_unique<RunLimits>(run->options);
    // Set before the loop is registered, because Frame reads it.
    g_run = run.release();
    // Zero frames per second asks for the browser's animation frames; the last zero lets the call
    // return at once.
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}

}  // namespace talkisle::app
