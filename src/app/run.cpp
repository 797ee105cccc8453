#include "app/run.h"

#include <fmt/format.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/engine_setup.h"
#include "app/headless_run.h"
#include "app/options.h"
#include "app/stop_signal.h"
#include "app/tools/balance/balance.h"
#include "app/tools/check_data.h"
#include "app/tools/dump_csv.h"
#include "app/tools/graph_data.h"
#include "app/window_run.h"
#include "platform/device/log.h"
#include "platform/device/stored_settings.h"
#ifdef __EMSCRIPTEN__
#include "app/web/browser_run.h"
#include "app/web/page_state.h"
#include "platform/web/page.h"
#endif

namespace talkisle::app {

namespace {

// A start that cannot go on: one line on stderr (and, in the browser, on the page).
int StartFailed(int exitCode, const std::string& line) {
#ifdef __EMSCRIPTEN__
    page_state::Failed(line);
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
    return exitCode;
}

bool DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    // The page's canvas; under node there is none.
    return engine::page::InBrowser();
#else
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#endif
}

int RunBalance(const Options& options) {
    BalanceOptions b;
    b.dir = options.toolArg;
    b.interviews = options.balanceInterviews;
    b.seed = options.seed.value_or(1);
    b.csv = options.balanceCsv;
    b.progress = isatty(STDERR_FILENO) != 0;  // a progress bar on a terminal only
    return Balance(b, std::cout, std::cerr);
}

// Without a display (a server, CI) the game shows itself playing three levels.
void ChooseServerDefaults(Options& o) {
    o.headless = true;
    if (o.autoplay == AutoplayMode::Off) o.autoplay = AutoplayMode::Smart;
    if (!o.levels && !o.seconds && !o.frames) o.levels = 3;
}

// The demo a machine without a display plays says what it is, and at the end where the
// progress went.
void DemoOpening(const Options& o) {
    const int levels = o.levels.value_or(0);
    std::printf(
        "Talk Isle demo: there is no display here, so the bot plays%s by itself. To play "
        "yourself, run `make run` on a desktop with a display.\n",
        levels == 0   ? ""
        : levels == 1 ? " one level"
                      : fmt::format(" {} levels", levels).c_str());
    std::fflush(stdout);
}
void DemoClosing() {
    const std::string file = engine::StoredSettings::Path().string();
    if (engine::StoredSettings::Saves())
        std::printf(
            "Progress is kept in %s; delete that file to start over, or play with "
            "--prefs OTHER.json.\n",
            file.c_str());
    else
        std::printf("Progress was not saved: %s could not be read.\n", file.c_str());
}

}  // namespace

int Main(int argc, char** argv) {
    int exitCode = 0;
    std::string message;
    auto parsed = ParseOptions(argc, argv, exitCode, message);
    if (!parsed) {
        if (exitCode != 0) return StartFailed(exitCode, message);
        std::fprintf(stdout, "%s\n", message.c_str());
        return exitCode;
    }
    Options options = *parsed;

    std::string error;
    if (!ApplyOptions(options, argc > 0 ? argv[0] : nullptr, error)) return StartFailed(2, error);
    if (options.tool == "check-data") return CheckData(options.toolArg, std::cout, std::cerr);
    if (options.tool == "dump-csv") return DumpCsv(options.toolArg, std::cout, std::cerr);
    if (options.tool == "balance") return RunBalance(options);
    if (options.tool == "graph-data")
        return GraphData(options.toolArg, options.graphDot, std::cout, std::cerr);

    const bool demo = !options.headlessChosen && options.screenshot.empty() && !DisplayAvailable();
    if (demo) ChooseServerDefaults(options);
    StopSignal::Install();
    int status = 0;
    if (!options.screenshot.empty()) {
        status = RunScreenshot(options);
    } else if (options.headless) {
        if (demo) DemoOpening(options);
        status = RunHeadless(options);
        if (demo && status == 0) DemoClosing();
#ifdef __EMSCRIPTEN__
        page_state::Ended();
    } else {
        status = RunInBrowser(options);
    }
#else
    } else if (auto played = RunWindow(options, error)) {
        status = *played;
    } else {
        std::fprintf(stderr, "talkisle: %s; playing headless instead\n", error.c_str());
        ChooseServerDefaults(options);
        status = RunHeadless(options);
    }
#endif
    // A stop asked for is a clean end, like closing the window.
    if (const int sig = StopSignal::Received())
        std::fprintf(stderr, "talkisle: stopped by %s; settings and trace saved\n",
                     sig == SIGINT ? "SIGINT" : "SIGTERM");
    engine::Log::Flush();
    return status;
}

}  // namespace talkisle::app
