/*
 * Turns the command line into an Options value, or into an exit code and a text to print. CLI11
 * matches the option names; values that need their own range or format checks land in Texts as
 * plain strings and are read afterwards by the Read functions. ParseOptions drives it all:
 * register the options, look for missing values, parse, then check step by step. Each step returns
 * nothing on success or the message of its first mistake, which ends the parse with exit code 2.
 */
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
    // Built before the value is read, since every refusal uses it: "--levels 0" gives "--levels
    // takes a whole number from 1 to 1000000, not "0"".
    const std::string range =
        fmt::format("{} takes a whole number from {} to {}", option, min, max);
    // The pattern lets a minus through for any T; for an unsigned T it is std::from_chars that
    // refuses it, so a seed of "-1" is an error and does not wrap round to a huge number.
    static const std::regex whole(R"(-?[0-9]+)");
    T value{};
    if (std::regex_match(text, whole)) {
        auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
        // A number too big for T comes back as an error code, not as a clipped value. `out` is
        // written only once everything holds, so a caller's default survives a refusal.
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
    // Digits are needed on both sides of the point: "2.5" and "10" match, ".5" and "5." do not. A
    // sign never matches, so negative times stop here.
    static const std::regex real(R"([0-9]+(\.[0-9]+)?)");
    if (std::regex_match(text, real)) {
        const double value = std::strtod(text.c_str(), nullptr);
        // A long enough run of digits overflows strtod to infinity, which isfinite turns away.
        // `minIncluded` decides the lower edge: 0 is refused for --seconds but accepted for --at.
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
    // Runs before CLI11 sees the line, but needs the options already registered on `app`. Only the
    // main app's options are looked up; names known just to a subcommand, such as --interviews,
    // come back null and are left to CLI11.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // After a bare "--" the rest are positional words, even those that begin with dashes.
        if (arg == "--") break;
        // "--seed=5" carries its value with it, so only the form with a separate value is looked
        // at.
        if (arg.rfind("--", 0) != 0 || arg.find('=') != std::string::npos) continue;
        const CLI::Option* opt = app.get_option_no_throw(arg);
        // Flags, and --autoplay with its optional value, have a minimum of 0 and may stand alone.
        if (!opt || opt->get_expected_min() < 1) continue;
        // Only a double dash counts as the next option. In "--levels -3" the "-3" passes as a
        // value, and ReadWhole later refuses it with the range in the message.
        if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0)
            return arg + " needs a value";
        ++i;
    }
    return std::nullopt;
}

// The texts of the options that are read after parsing, as given.
struct Texts {
    // For the values read after parsing, an empty text means the option was not given, and the
    // default in Options stays. `ads` starts as "online" because it is compared directly.
    std::string autoplay, ads = "online", window, safeArea, seed, levels, seconds, frames, api, at;
    std::vector<std::string> presses;
    std::string checkDir, dumpFile, balanceDir, graphDir;
};

// The subcommands, each a tool that runs instead of the game.
struct Tools {
    // Owned by the CLI::App that made them, so these pointers are good only as long as it lives.
    CLI::App *check, *dump, *balance, *graph;
};

// Every option of a run of the game, in the order the help lists them.
void AddRunOptions(CLI::App& app, Options& o, Texts& t) {
    // CLI11 keeps references to the fields bound here and fills them during parse, so `o` and `t`
    // must outlive that call. Plain strings and flags go straight into `o`; what needs further
    // reading goes into `t`.
    app.add_flag("--headless", o.headless, "No window, fixed 1/60 s time step");
    app.add_option("--autoplay", t.autoplay,
                   "A player bot acts through synthesized pointer input: smart or random")
        ->expected(0, 1)
        ->default_str("smart");
    app.add_option("--seed", t.seed, "Seeds every random draw of the run")->type_name("N");
    auto* levels =
        app.add_option("--levels", t.levels, "Stop after N finished levels")->type_name("N");
    auto* seconds =
        app.add_option("--seconds", t.seconds, "Stop after S simulated seconds")->type_name("S");
    auto* frames = app.add_option("--frames", t.frames, "Stop after N frames")->type_name("N");
    // The three limits exclude each other pairwise, so a line can name at most one of them.
    levels->excludes(seconds)->excludes(frames);
    seconds->excludes(frames);
    app.add_option("--data", o.data,
                   "Asset root folder (default: assets/ beside the executable's folder)")
        ->type_name("DIR");
    app.add_option("--prefs", o.prefs, "Stored settings file")->type_name("FILE");
    app.add_option("--log", o.log, "Also write the log to FILE")->type_name("FILE");
    app.add_option("--trace", o.trace,
                   "Write the trace (one JSON object per line) to FILE; in the browser "
                   "`console` is the console, one console.log a line")
        ->type_name("FILE");
    app.add_option(
           "--analytics", o.analytics,
           "Analytics events file (JSON lines); the game sends no events yet, so it stays empty")
        ->type_name("FILE");
    app.add_option("--platform", o.platform, "Platform kind: desktop, android or ios")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    app.add_option("--android-api", t.api, "API level the simulated Android reports")
        ->type_name("N");
    app.add_option("--ads", t.ads, "online or offline (every ad load fails)")
        ->check(CLI::IsMember({"online", "offline"}));
    app.add_option("--window", t.window,
                   "Window size WxH (default 540x960); a headless run given one plays on a screen "
                   "of that size")
        ->type_name("WxH");
    app.add_option("--safe-area", t.safeArea,
                   "Pixels a notch and a home bar take at the top and bottom, as on a phone")
        ->type_name("TOP,BOTTOM");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "Write a PNG of the frame at --at SECONDS and exit")
                     ->type_name("FILE");
    app.add_option("--at", t.at, "Simulated time of the screenshot")
        ->needs(shot)
        ->type_name("SECONDS");
    app.add_option("--press", t.presses,
                   "Press KEY (escape, enter, space, 1-3, arrows, w a s d, j) at SECONDS of "
                   "simulated time; may be given again")
        ->type_name("KEY@SECONDS");
}

// Binds the tools' arguments like AddRunOptions does. The --seed of `balance` shares its text with
// the run's --seed, so "--seed 7 balance" and "balance --seed 7" both end up in Options::seed.
Tools AddTools(CLI::App& app, Options& o, Texts& t) {
    auto* check = app.add_subcommand("check-data",
                                     "Check the dialogue tables, templates and scenes under DIR");
    check->add_option("DIR", t.checkDir, "Asset root (default: the shipped assets)");
    auto* dump =
        app.add_subcommand("dump-csv", "Print each row of FILE as the game's reader delivers it");
    dump->add_option("FILE", t.dumpFile, "CSV file")->required();
    auto* balance = app.add_subcommand(
        "balance",
        "Play N interviews per kind of player (smart, random, naive) over the tables "
        "under DIR/Data and print how they fare");
    balance->add_option("DIR", t.balanceDir, "Asset root (default: the shipped assets)");
    // Bound to an int that CLI11 converts itself, not through ReadWhole; the lower bound is
    // checked in ChooseTool.
    balance->add_option("--interviews", o.balanceInterviews,
                        "Interviews per player (default 2000)");
    balance->add_option("--seed", t.seed, "Seed of the interviews (default 1)");
    balance->add_option("--csv", o.balanceCsv, "Also write one row per interview to FILE");
    auto* graph = app.add_subcommand(
        "graph-data",
        "Draw the dialogue graph of the tables under DIR/Data as SVG on standard output");
    graph->add_option("DIR", t.graphDir, "Asset root (default: the shipped assets)");
    graph->add_flag("--dot", o.graphDot, "Write the graph as Graphviz DOT text instead");
    // No subcommand means play the game; two on one line are an error.
    app.require_subcommand(0, 1);
    return {check, dump, balance, graph};
}

// A value given as an empty text is a mistake (an unset shell variable), never "no value".
std::optional<std::string> EmptyValue(const CLI::App& app, const Tools& tools, const Texts& t) {
    for (const CLI::Option* opt : app.get_options()) {
        // --autoplay is passed over here as well, since an empty text is a valid reading of it.
        if (opt->count() == 0 || opt->get_expected_min() < 1) continue;
        // An option given several times, as --press may be, has several results, and each is
        // checked.
        for (const std::string& r : opt->results())
            if (r.empty()) return opt->get_name() + " needs a value, not an empty text";
    }
    // DIR belongs to the subcommand, so the loop above does not meet it. The count tells an empty
    // DIR from an omitted one, which stands for the shipped assets.
    if (t.checkDir.empty() && tools.check->count("DIR") > 0)
        return "check-data DIR needs a value, not an empty text";
    return std::nullopt;
}

// At most one branch runs, as the parser accepts a single subcommand. With none, `tool` stays
// empty, and Main goes on to the game.
std::optional<std::string> ChooseTool(const Tools& tools, const Texts& t, Options& o) {
    if (tools.check->parsed()) {
        o.tool = "check-data";
        o.toolArg = t.checkDir;
    }
    if (tools.dump->parsed()) {
        o.tool = "dump-csv";
        o.toolArg = t.dumpFile;
    }
    if (tools.balance->parsed()) {
        o.tool = "balance";
        o.toolArg = t.balanceDir;
        if (o.balanceInterviews < 1) return "--interviews takes a number of at least 1";
    }
    if (tools.graph->parsed()) {
        o.tool = "graph-data";
        o.toolArg = t.graphDir;
    }
    return std::nullopt;
}

std::optional<std::string> ReadAutoplay(const CLI::App& app, const Texts& t, Options& o) {
    // The count is needed because the text alone cannot tell a bare --autoplay from an absent one;
    // absent leaves the mode Off.
    if (!app.count("--autoplay")) return std::nullopt;
    if (t.autoplay.empty() || t.autoplay == "smart")
        o.autoplay = AutoplayMode::Smart;
    else if (t.autoplay == "random")
        o.autoplay = AutoplayMode::Random;
    else
        return "--autoplay takes smart or random, not \"" + t.autoplay + "\"";
    return std::nullopt;
}

// The numbers, in the order of the help; the first bad one is said.
std::optional<std::string> ReadNumbers(const Texts& t, Options& o) {
    // Once `bad` is set, the later reads are skipped, so its message is not overwritten.
    std::optional<std::string> bad;
    if (!t.seed.empty()) {
        unsigned long long seed = 0;
        bad =
            ReadWhole("--seed", t.seed, 0ull, std::numeric_limits<unsigned long long>::max(), seed);
        if (!bad) o.seed = seed;
    }
    if (!bad && !t.levels.empty()) {
        int n = 0;
        bad = ReadWhole("--levels", t.levels, 1, 1'000'000, n);
        if (!bad) o.levels = n;
    }
    if (!bad && !t.seconds.empty()) {
        double s = 0;
        bad = ReadTime("--seconds", t.seconds, 0.0, 1e7, false, s);
        if (!bad) o.seconds = s;
    }
    if (!bad && !t.frames.empty()) {
        long long n = 0;
        // The `ll` suffixes matter: ReadWhole deduces one T from both bounds and the output, and a
        // plain 1 beside a long long would not compile.
        bad = ReadWhole("--frames", t.frames, 1ll, 1'000'000'000ll, n);
        if (!bad) o.frames = n;
    }
    // The API level and the screenshot time have plain fields with defaults, so they are written
    // directly; the optional fields above go through a local and stay unset unless the read
    // succeeds.
    if (!bad && !t.api.empty()) bad = ReadWhole("--android-api", t.api, 1, 99, o.androidApi);
    if (!bad && !t.at.empty()) bad = ReadTime("--at", t.at, 0.0, 3600.0, true, o.screenshotAt);
    return bad;
}

std::optional<std::string> ReadPresses(const std::vector<std::string>& texts, Options& o) {
    for (const std::string& text : texts) {
        const size_t at = text.rfind('@');
        const std::string key = text.substr(0, at == std::string::npos ? text.size() : at);
        if (at == std::string::npos || !engine::Keyboard::FromName(key))
            return "--press takes KEY@SECONDS with KEY one of escape, enter, space, 1, 2, 3, "
                   "left, right, up, down, w, a, s, d, j, not \"" +
                   text + "\"";
        KeyPress press{key, 0.0};
        // "space@" leaves an empty time, which ReadTime refuses as it wants at least one digit.
        if (auto bad = ReadTime("--press", text.substr(at + 1), 0.0, 1e7, true, press.at))
            return bad;
        // Kept in the order given, repeats included; nothing here sorts by time.
        o.presses.push_back(press);
    }
    return std::nullopt;
}

// The window's size and the safe area's bands.
std::optional<std::string> ReadScreen(const Texts& t, Options& o) {
    if (!t.window.empty()) {
        std::smatch m;
        const std::string sizes =
            "--window takes WxH with each side from 64 to 8192, for example 540x960";
        // At most five digits a side keeps std::stoi from overflowing; the real bounds are checked
        // after it. "99999x960" passes the pattern and fails the range.
        if (!std::regex_match(t.window, m, std::regex(R"(([0-9]{1,5})x([0-9]{1,5}))")))
            return sizes + ", not \"" + t.window + "\"";
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
        // Tells a typed 540x960 from the same default, which RunHeadless treats differently.
        o.windowChosen = true;
        if (o.windowWidth < 64 || o.windowWidth > 8192 || o.windowHeight < 64 ||
            o.windowHeight > 8192)
            return sizes + ", not \"" + t.window + "\"";
    }
    if (!t.safeArea.empty()) {
        std::smatch m;
        // Both bands must be given, each from 0 to 9999; four digits are the only upper limit.
        if (!std::regex_match(t.safeArea, m, std::regex(R"(([0-9]{1,4}),([0-9]{1,4}))")))
            return "--safe-area takes TOP,BOTTOM in pixels, for example 47,34, not \"" +
                   t.safeArea + "\"";
        o.safeTop = static_cast<float>(std::stoi(m[1]));
        o.safeBottom = static_cast<float>(std::stoi(m[2]));
    }
    return std::nullopt;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode, std::string& message) {
    Options o;
    Texts t;
    CLI::App app{"Talk Isle: walk the islands and interview the people who live there.",
                 "talkisle"};
    app.set_help_flag("-h,--help", "Print this help and exit");
    bool version = false;
    app.add_flag("--version", version, "Print the game's version and the commit it was built from");
    AddRunOptions(app, o, t);
    const Tools tools = AddTools(app, o, t);

    // Typed to return an empty optional, so a step can set the message and the exit code and leave
    // in one statement.
    auto fail = [&](const std::string& m) -> std::optional<Options> {
        message = "talkisle: " + m;
        exitCode = 2;
        return std::nullopt;
    };
    if (auto missing = MissingValue(app, argc, argv)) return fail(*missing);
    try {
        // Help arrives as an exception that CLI11 derives from ParseError, so its handler has to
        // come first, or asking for help would be reported as a mistake with exit code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = app.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    // Checked after the parse but before the values are read, so "--version --levels 0" still
    // prints the version.
    if (version) {
        message = VersionLine();
        exitCode = 0;
        return std::nullopt;
    }
    // Remembers what was typed, because ChooseServerDefaults may later switch `headless` on; Main
    // uses this copy to tell a demo from a requested headless run.
    o.headlessChosen = o.headless;
    // Each step reads its part of the line; the first mistake is the one said.
    if (auto bad = EmptyValue(app, tools, t)) return fail(*bad);
    if (auto bad = ChooseTool(tools, t, o)) return fail(*bad);
    if (auto bad = ReadAutoplay(app, t, o)) return fail(*bad);
    if (auto bad = ReadNumbers(t, o)) return fail(*bad);
    if (auto bad = ReadPresses(t.presses, o)) return fail(*bad);
    if (auto bad = ReadScreen(t, o)) return fail(*bad);
    // The parser has already limited the text to online or offline, so this one comparison covers
    // both.
    o.adsOffline = t.ads == "offline";
    return o;
}

}  // namespace talkisle::app
