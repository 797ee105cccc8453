#include "app/options.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <regex>

#include "app/version.h"
#include "platform/input/keyboard.h"

namespace talkisle::app {

namespace {

// Every number on the command line is read one way: decimal digits, a leading minus sign where
// the range allows one, and for times a decimal point; no blanks, no hex, no exponent, no
// nan or inf. The message names the option and its range.
template <class T>
std::optional<std::string> ReadWhole(const std::string& option, const std::string& text, T min,
                                     T max, T& out) {
    const std::string range =
        fmt::format("{} takes a whole number from {} to {}", option, min, max);
    static const std::regex whole(R"(-?[0-9]+)");
    T value{};
    if (std::regex_match(text, whole)) {
        auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (err == std::errc() && end == text.data() + text.size() && value >= min &&
            value <= max) {
            out = value;
            return std::nullopt;
        }
    }
    return fmt::format("{}, not \"{}\"", range, text);
}

std::optional<std::string> ReadTime(const std::string& option, const std::string& text, double min,
                                    double max, bool minIncluded, double& out) {
    static const std::regex real(R"([0-9]+(\.[0-9]+)?)");
    if (std::regex_match(text, real)) {
        const double value = std::strtod(text.c_str(), nullptr);
        if (std::isfinite(value) && (value > min || (minIncluded && value == min)) &&
            value <= max) {
            out = value;
            return std::nullopt;
        }
    }
    return fmt::format("{} takes a number of seconds {} {} and at most {}, not \"{}\"", option,
                       minIncluded ? "from" : "above", min, max, text);
}

// Options that need a value, given without one: CLI11 would take the next option as the value
// (`--seed --headless`) or report the next word, so the option itself is named here.
std::optional<std::string> MissingValue(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        if (arg.rfind("--", 0) != 0 || arg.find('=') != std::string::npos) continue;
        const CLI::Option* opt = app.get_option_no_throw(arg);
        if (!opt || opt->get_expected_min() < 1) continue;
        if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0)
            return arg + " needs a value";
        ++i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode, std::string& message) {
    Options o;
    CLI::App app{"Talk Isle: walk the islands and interview the people who live there.",
                 "talkisle"};
    app.set_help_flag("-h,--help", "Print this help and exit");
    bool version = false;
    app.add_flag("--version", version, "Print the game's version and the commit it was built from");

    std::string autoplay, ads = "online", window, safeArea, seedText, levelsText, secondsText,
                          framesText, apiText, atText;
    app.add_flag("--headless", o.headless, "No window, fixed 1/60 s time step");
    app.add_option("--autoplay", autoplay,
                   "A player bot acts through synthesized pointer input: smart or random")
        ->expected(0, 1)
        ->default_str("smart");
    app.add_option("--seed", seedText, "Seeds every random draw of the run")->type_name("N");
    auto* levels =
        app.add_option("--levels", levelsText, "Stop after N finished levels")->type_name("N");
    auto* seconds =
        app.add_option("--seconds", secondsText, "Stop after S simulated seconds")->type_name("S");
    auto* frames = app.add_option("--frames", framesText, "Stop after N frames")->type_name("N");
    levels->excludes(seconds)->excludes(frames);
    seconds->excludes(frames);
    app.add_option("--data", o.data,
                   "Asset root folder (default: assets/ beside the executable's folder)")
        ->type_name("DIR");
    app.add_option("--prefs", o.prefs, "Stored settings file")->type_name("FILE");
    app.add_option("--log", o.log, "Also write the log to FILE")->type_name("FILE");
    app.add_option("--trace", o.trace, "Write the trace (one JSON object per line) to FILE")
        ->type_name("FILE");
    app.add_option(
           "--analytics", o.analytics,
           "Analytics events file (JSON lines); the game sends no events yet, so it stays empty")
        ->type_name("FILE");
    app.add_option("--platform", o.platform, "Platform kind: desktop, android or ios")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    app.add_option("--android-api", apiText, "API level the simulated Android reports")
        ->type_name("N");
    app.add_option("--ads", ads, "online or offline (every ad load fails)")
        ->check(CLI::IsMember({"online", "offline"}));
    app.add_option(
           "--window", window,
           "Window size WxH (default 540x960); a headless run given one plays on a screen of "
           "that size")
        ->type_name("WxH");
    app.add_option("--safe-area", safeArea,
                   "Pixels a notch and a home bar take at the top and bottom, as on a phone")
        ->type_name("TOP,BOTTOM");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "Write a PNG of the frame at --at SECONDS and exit")
                     ->type_name("FILE");
    app.add_option("--at", atText, "Simulated time of the screenshot")
        ->needs(shot)
        ->type_name("SECONDS");

    std::vector<std::string> pressTexts;
    app.add_option("--press", pressTexts,
                   "Press KEY (escape, enter, space, 1-3, arrows, w a s d, j) at SECONDS of "
                   "simulated time; may be given again")
        ->type_name("KEY@SECONDS");

    auto* check = app.add_subcommand("check-data",
                                     "Check the dialogue tables, templates and scenes under DIR");
    std::string checkDir;
    check->add_option("DIR", checkDir, "Asset root (default: the shipped assets)");
    auto* dump =
        app.add_subcommand("dump-csv", "Print each row of FILE as the game's reader delivers it");
    std::string dumpFile;
    dump->add_option("FILE", dumpFile, "CSV file")->required();
    auto* balance = app.add_subcommand(
        "balance",
        "Play N interviews per kind of player (smart, random, naive) over the tables "
        "under DIR/Data and print how they fare");
    std::string balanceDir;
    balance->add_option("DIR", balanceDir, "Asset root (default: the shipped assets)");
    balance->add_option("--interviews", o.balanceInterviews,
                        "Interviews per player (default 2000)");
    balance->add_option("--seed", seedText, "Seed of the interviews (default 1)");
    balance->add_option("--csv", o.balanceCsv, "Also write one row per interview to FILE");
    auto* graph = app.add_subcommand(
        "graph-data",
        "Draw the dialogue graph of the tables under DIR/Data as SVG on standard output");
    std::string graphDir;
    graph->add_option("DIR", graphDir, "Asset root (default: the shipped assets)");
    graph->add_flag("--dot", o.graphDot, "Write the graph as Graphviz DOT text instead");
    app.require_subcommand(0, 1);

    auto fail = [&](const std::string& m) -> std::optional<Options> {
        message = "talkisle: " + m;
        exitCode = 2;
        return std::nullopt;
    };
    if (auto missing = MissingValue(app, argc, argv)) return fail(*missing);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = app.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    if (version) {
        message = VersionLine();
        exitCode = 0;
        return std::nullopt;
    }

    // A value given as an empty text is a mistake (an unset shell variable), never "no value".
    for (const CLI::Option* opt : app.get_options()) {
        if (opt->count() == 0 || opt->get_expected_min() < 1) continue;
        for (const std::string& r : opt->results())
            if (r.empty()) return fail(opt->get_name() + " needs a value, not an empty text");
    }
    if (checkDir.empty() && check->count("DIR") > 0)
        return fail("check-data DIR needs a value, not an empty text");

    if (check->parsed()) {
        o.tool = "check-data";
        o.toolArg = checkDir;
    }
    if (dump->parsed()) {
        o.tool = "dump-csv";
        o.toolArg = dumpFile;
    }
    if (balance->parsed()) {
        o.tool = "balance";
        o.toolArg = balanceDir;
        if (o.balanceInterviews < 1) return fail("--interviews takes a number of at least 1");
    }
    if (graph->parsed()) {
        o.tool = "graph-data";
        o.toolArg = graphDir;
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
    std::optional<std::string> bad;
    if (!seedText.empty()) {
        unsigned long long seed = 0;
        bad = ReadWhole("--seed", seedText, 0ull, std::numeric_limits<unsigned long long>::max(),
                        seed);
        if (!bad) o.seed = seed;
    }
    if (!bad && !levelsText.empty()) {
        int n = 0;
        bad = ReadWhole("--levels", levelsText, 1, 1'000'000, n);
        if (!bad) o.levels = n;
    }
    if (!bad && !secondsText.empty()) {
        double s = 0;
        bad = ReadTime("--seconds", secondsText, 0.0, 1e7, false, s);
        if (!bad) o.seconds = s;
    }
    if (!bad && !framesText.empty()) {
        long long n = 0;
        bad = ReadWhole("--frames", framesText, 1ll, 1'000'000'000ll, n);
        if (!bad) o.frames = n;
    }
    if (!bad && !apiText.empty()) bad = ReadWhole("--android-api", apiText, 1, 99, o.androidApi);
    if (!bad && !atText.empty()) bad = ReadTime("--at", atText, 0.0, 3600.0, true, o.screenshotAt);
    for (const std::string& text : pressTexts) {
        if (bad) break;
        const size_t at = text.rfind('@');
        const std::string key = text.substr(0, at == std::string::npos ? text.size() : at);
        if (at == std::string::npos || !engine::Keyboard::FromName(key)) {
            bad =
                "--press takes KEY@SECONDS with KEY one of escape, enter, space, 1, 2, 3, left, "
                "right, up, down, w, a, s, d, j, not \"" +
                text + "\"";
            break;
        }
        KeyPress press{key, 0.0};
        bad = ReadTime("--press", text.substr(at + 1), 0.0, 1e7, true, press.at);
        if (!bad) o.presses.push_back(press);
    }
    if (bad) return fail(*bad);
    if (!window.empty()) {
        std::smatch m;
        const std::string sizes =
            "--window takes WxH with each side from 64 to 8192, for example 540x960";
        if (!std::regex_match(window, m, std::regex(R"(([0-9]{1,5})x([0-9]{1,5}))")))
            return fail(sizes + ", not \"" + window + "\"");
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
        o.windowChosen = true;
        if (o.windowWidth < 64 || o.windowWidth > 8192 || o.windowHeight < 64 ||
            o.windowHeight > 8192)
            return fail(sizes + ", not \"" + window + "\"");
    }
    if (!safeArea.empty()) {
        std::smatch m;
        if (!std::regex_match(safeArea, m, std::regex(R"(([0-9]{1,4}),([0-9]{1,4}))")))
            return fail("--safe-area takes TOP,BOTTOM in pixels, for example 47,34, not \"" +
                        safeArea + "\"");
        o.safeTop = static_cast<float>(std::stoi(m[1]));
        o.safeBottom = static_cast<float>(std::stoi(m[2]));
    }
    o.adsOffline = ads == "offline";
    return o;
}

}  // namespace talkisle::app
