#include "app/options.h"

#include <CLI/CLI.hpp>
#include <regex>

namespace talkisle::app {

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode, std::string& message) {
    Options o;
    CLI::App app{"Talk Isle: walk the islands and interview the people who live there.",
                 "talkisle"};
    app.set_help_flag("-h,--help", "Print this help and exit");

    std::string autoplay, ads = "online", window, seedText;
    app.add_flag("--headless", o.headless, "No window, fixed 1/60 s time step");
    app.add_option("--autoplay", autoplay,
                   "A player bot acts through synthesized pointer input: smart or random")
        ->expected(0, 1)
        ->default_str("smart");
    app.add_option("--seed", seedText, "Seeds every random draw of the run");
    auto* levels = app.add_option("--levels", o.levels, "Stop after N finished levels");
    auto* seconds = app.add_option("--seconds", o.seconds, "Stop after S simulated seconds");
    auto* frames = app.add_option("--frames", o.frames, "Stop after N frames");
    levels->excludes(seconds)->excludes(frames);
    seconds->excludes(frames);
    app.add_option("--data", o.data,
                   "Asset root folder (default: assets/ beside the executable's folder)");
    app.add_option("--prefs", o.prefs, "Stored settings file");
    app.add_option("--log", o.log, "Also write the log to FILE");
    app.add_option("--trace", o.trace, "Write the trace (one JSON object per line) to FILE");
    app.add_option("--analytics", o.analytics, "Analytics events file (JSON lines)");
    app.add_option("--platform", o.platform, "Platform kind: desktop, android or ios")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    app.add_option("--android-api", o.androidApi, "API level the simulated Android reports");
    app.add_option("--ads", ads, "online or offline (every ad load fails)")
        ->check(CLI::IsMember({"online", "offline"}));
    app.add_option("--window", window, "Window size WxH (default 540x960)");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "Write a PNG of the frame at --at SECONDS and exit");
    app.add_option("--at", o.screenshotAt, "Simulated time of the screenshot")->needs(shot);

    auto* check = app.add_subcommand("check-data", "Check the five dialogue tables under DIR/Data");
    std::string checkDir;
    check->add_option("DIR", checkDir, "Asset root (default: the shipped assets)");
    auto* dump =
        app.add_subcommand("dump-csv", "Print each row of FILE as the game's reader delivers it");
    std::string dumpFile;
    dump->add_option("FILE", dumpFile, "CSV file")->required();
    app.require_subcommand(0, 1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = app.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        message = std::string("talkisle: ") + e.what();
        exitCode = 2;
        return std::nullopt;
    }

    auto fail = [&](const std::string& m) -> std::optional<Options> {
        message = "talkisle: " + m;
        exitCode = 2;
        return std::nullopt;
    };
    if (check->parsed()) {
        o.tool = "check-data";
        o.toolArg = checkDir;
    }
    if (dump->parsed()) {
        o.tool = "dump-csv";
        o.toolArg = dumpFile;
    }
    o.headlessChosen = o.headless;
    if (app.count("--autoplay")) {
        if (autoplay.empty() || autoplay == "smart")
            o.autoplay = AutoplayMode::Smart;
        else if (autoplay == "random")
            o.autoplay = AutoplayMode::Random;
        else
            return fail("--autoplay takes smart or random, not \"" + autoplay + "\"");
    }
    if (!seedText.empty()) {
        try {
            size_t used = 0;
            o.seed = std::stoull(seedText, &used);
            if (used != seedText.size() || seedText[0] == '-') throw std::invalid_argument("seed");
        } catch (const std::exception&) {
            return fail("--seed takes a non-negative whole number, not \"" + seedText + "\"");
        }
    }
    if (o.levels && *o.levels < 1) return fail("--levels takes a number of at least 1");
    if (o.seconds && *o.seconds <= 0) return fail("--seconds takes a positive number");
    if (o.frames && *o.frames < 1) return fail("--frames takes a number of at least 1");
    if (!window.empty()) {
        std::smatch m;
        if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
            return fail("--window takes WxH, for example 540x960, not \"" + window + "\"");
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
    }
    if (!o.screenshot.empty() && o.screenshotAt < 0) return fail("--at takes a time of at least 0");
    o.adsOffline = ads == "offline";
    return o;
}

}  // namespace talkisle::app
