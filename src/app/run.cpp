#include "app/run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/engine_setup.h"
#include "app/headless_run.h"
#include "app/options.h"
#include "app/stop_signal.h"
#include "app/tools/check_data.h"
#include "app/tools/dump_csv.h"
#include "app/window_run.h"
#include "platform/device/log.h"

namespace talkisle::app {

namespace {

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Without a display (a server, CI) the game shows itself playing three levels.
void ChooseServerDefaults(Options& o) {
    o.headless = true;
    if (o.autoplay == AutoplayMode::Off) o.autoplay = AutoplayMode::Smart;
    if (!o.levels && !o.seconds && !o.frames) o.levels = 3;
}

}  // namespace

int Main(int argc, char** argv) {
    int exitCode = 0;
    std::string message;
    auto parsed = ParseOptions(argc, argv, exitCode, message);
    if (!parsed) {
        std::fprintf(exitCode == 0 ? stdout : stderr, "%s\n", message.c_str());
        return exitCode;
    }
    Options options = *parsed;

    std::string error;
    if (!ApplyOptions(options, argc > 0 ? argv[0] : nullptr, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options.tool == "check-data") return CheckData(options.toolArg, std::cout, std::cerr);
    if (options.tool == "dump-csv") return DumpCsv(options.toolArg, std::cout, std::cerr);

    if (!options.headlessChosen && options.screenshot.empty() && !DisplayAvailable())
        ChooseServerDefaults(options);
    StopSignal::Install();
    int status = 0;
    if (!options.screenshot.empty()) {
        status = RunScreenshot(options);
    } else if (options.headless) {
        status = RunHeadless(options);
    } else if (auto played = RunWindow(options, error)) {
        status = *played;
    } else {
        std::fprintf(stderr, "talkisle: %s; playing headless instead\n", error.c_str());
        ChooseServerDefaults(options);
        status = RunHeadless(options);
    }
    // A stop asked for is a clean end, like closing the window.
    if (const int sig = StopSignal::Received())
        std::fprintf(stderr, "talkisle: stopped by %s; settings and trace saved\n",
                     sig == SIGINT ? "SIGINT" : "SIGTERM");
    engine::Log::Flush();
    return status;
}

}  // namespace talkisle::app
