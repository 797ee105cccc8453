// The command line of the talkisle program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace talkisle::app {

enum class AutoplayMode { Off, Smart, Random };

// --press KEY@SECONDS: a key pressed at a simulated time and let go in the next frame.
struct KeyPress {
    std::string key;
    double at = 0.0;
};

struct Options {
    // Tools: "", "check-data", "dump-csv", "balance" or "graph-data", with their one argument.
    std::string tool;
    std::string toolArg;
    // balance: interviews per player, the seed (the run's --seed, else 1), the CSV file.
    int balanceInterviews = 2000;
    std::string balanceCsv;
    // graph-data: DOT text in place of SVG.
    bool graphDot = false;

    bool headless = false;
    bool headlessChosen = false;  // --headless given (otherwise picked from the display)
    AutoplayMode autoplay = AutoplayMode::Off;
    std::optional<unsigned long long> seed;
    std::optional<int> levels;
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::string data, prefs, log, trace, analytics;
    std::string platform = "desktop";
    int androidApi = 30;
    bool adsOffline = false;
    int windowWidth = 540, windowHeight = 960;
    bool windowChosen = false;  // --window given: a headless run takes that screen size too
    // Pixels at the top and bottom a phone's notch and home bar take (--safe-area TOP,BOTTOM).
    float safeTop = 0.0f, safeBottom = 0.0f;
    std::string screenshot;
    double screenshotAt = 0.0;
    std::vector<KeyPress> presses;
};

// Parses argv. On bad arguments returns nothing and sets `exitCode` (2, or 0 for --help) and
// `message` (the text to print: help on stdout, an error on stderr).
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode, std::string& message);

}  // namespace talkisle::app
