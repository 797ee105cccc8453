// The command line: accepted forms and the exit code of bad arguments.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using talkisle::app::AutoplayMode;
using talkisle::app::Options;
using talkisle::app::ParseOptions;

namespace {
// Runs ParseOptions as a real command line would: the program name goes in front, since argv[0] is
// not an option. The arguments are taken by value because the list is changed here and
// ParseOptions gets writable pointers into its strings.
std::optional<Options> parse(std::vector<std::string> args, int& code, std::string& msg) {
    args.insert(args.begin(), "talkisle");
    // Collected only after the insert, which may move the strings and leave earlier pointers
    // dangling. They point into args, so they hold until this function returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // Neither exit code the tests expect (0 or 2), so a matching code must have been written by
    // ParseOptions.
    code = -1;
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), code, msg);
}
}  // namespace

// Each parse returns a new Options, so nothing carries over from one command line to the next. The
// ASSERT after each stops the test before an empty optional is dereferenced.
TEST(OptionsTest, AcceptsTheDocumentedForms) {
    int code;
    std::string msg;
    auto o =
        parse({"--headless", "--autoplay", "--levels", "8", "--seed", "3", "--trace", "t.jsonl"},
              code, msg);
    ASSERT_TRUE(o) << msg;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->autoplay, AutoplayMode::Smart);
    EXPECT_EQ(*o->levels, 8);
    EXPECT_EQ(*o->seed, 3u);
    EXPECT_EQ(o->trace, "t.jsonl");
    EXPECT_FALSE(o->windowChosen);

    // The autoplay mode follows an equals sign; the bare form above means Smart. The pair 47,34
    // splits into 47 at the top and 34 at the bottom.
    o = parse({"--autoplay=random", "--window", "720x1280", "--ads", "offline", "--platform",
               "android", "--android-api", "27", "--safe-area", "47,34"},
              code, msg);
    ASSERT_TRUE(o) << msg;
    EXPECT_EQ(o->autoplay, AutoplayMode::Random);
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    EXPECT_TRUE(o->windowChosen);
    EXPECT_EQ(o->safeTop, 47.0f);
    EXPECT_EQ(o->safeBottom, 34.0f);
    EXPECT_TRUE(o->adsOffline);
    EXPECT_EQ(o->platform, "android");
    EXPECT_EQ(o->androidApi, 27);

    // A repeated --press adds to the list in the order given. Each value splits at the @: escape@2
    // becomes key "escape" at 2.0.
    o = parse({"--press", "escape@2", "--press", "1@3.5"}, code, msg);
    ASSERT_TRUE(o) << msg;
    ASSERT_EQ(o->presses.size(), 2u);
    EXPECT_EQ(o->presses[0].key, "escape");
    EXPECT_EQ(o->presses[0].at, 2.0);
    EXPECT_EQ(o->presses[1].key, "1");
    EXPECT_EQ(o->presses[1].at, 3.5);

    // A tool is named without dashes. dump-csv needs its file name and is refused without one
    // below, while check-data runs alone and leaves toolArg empty.
    o = parse({"dump-csv", "x.csv"}, code, msg);
    ASSERT_TRUE(o) << msg;
    EXPECT_EQ(o->tool, "dump-csv");
    EXPECT_EQ(o->toolArg, "x.csv");
    o = parse({"check-data"}, code, msg);
    ASSERT_TRUE(o) << msg;
    EXPECT_EQ(o->tool, "check-data");
    EXPECT_EQ(o->toolArg, "");
}

TEST(OptionsTest, BadArgumentsExitWithTwoAndOneLine) {
    // Some rows hold a bad value, others a bad combination: --levels 2 and --frames 3 are each in
    // range but refused together, and --at 3 lacks the --screenshot it is accepted with further
    // down.
    const std::vector<std::vector<std::string>> bad = {
        {"--levels", "0"},    {"--levels", "x"},     {"--seed", "-1"},
        {"--seed", "12abc"},  {"--window", "540"},   {"--platform", "amiga"},
        {"--ads", "maybe"},   {"--autoplay=clever"}, {"--levels", "2", "--frames", "3"},
        {"--no-such-option"}, {"dump-csv"},          {"--at", "3"},
    };
    for (const auto& args : bad) {
        int code;
        std::string msg;
        EXPECT_FALSE(parse(args, code, msg)) << args[0];
        EXPECT_EQ(code, 2) << args[0];
        EXPECT_FALSE(msg.empty());
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    }
}

// What every number, empty value and missing value is answered with: the option named, in one
// line.
TEST(OptionsTest, NumbersAreReadOneWayAndValuesAreNeverEmptyOrMissing) {
    struct Case {
        // The first two entries label a failure, so each row needs at least two.
        std::vector<std::string> args;
        // A fragment looked for anywhere in the message, so one row can spell out the full range
        // and its neighbours just the option's name.
        const char* says;
    };
    // A nan fails every comparison, so a plain "too small or too large" check would let it
    // through. A value starting with two dashes counts as missing, but -5 is read as a value and
    // answered with the range.
    const Case cases[] = {
        {{"--seconds", "nan"}, "--seconds takes a number of seconds above 0"},
        {{"--seconds", "inf"}, "--seconds takes"},
        {{"--seconds", "1e400"}, "--seconds takes"},
        {{"--seconds", "0"}, "--seconds takes"},
        {{"--seconds", " 5"}, "--seconds takes"},
        {{"--screenshot", "a.png", "--at", "nan"}, "--at takes a number of seconds from 0"},
        {{"--screenshot", "a.png", "--at", "inf"}, "--at takes"},
        {{"--screenshot", "a.png", "--at", "1e9"}, "--at takes"},
        {{"--screenshot", "a.png", "--at", "1000000000"}, "--at takes"},
        {{"--frames", "99999999999999999999"},
         "--frames takes a whole number from 1 to 1000000000"},
        {{"--frames", "0x10"}, "--frames takes a whole number"},
        {{"--frames", " 5"}, "--frames takes a whole number"},
        {{"--frames", "+5"}, "--frames takes a whole number"},
        {{"--android-api", "-5"}, "--android-api takes a whole number from 1 to 99"},
        {{"--levels", "2.5"}, "--levels takes a whole number from 1"},
        {{"--seed", "0x1F"}, "--seed takes a whole number from 0"},
        {{"--seed", "99999999999999999999999"}, "--seed takes"},
        {{"--window", "10x10"}, "--window takes WxH with each side from 64 to 8192"},
        {{"--safe-area", "47"}, "--safe-area takes TOP,BOTTOM in pixels"},
        {{"--seed", ""}, "--seed needs a value, not an empty text"},
        {{"--data", ""}, "--data needs a value"},
        {{"--log", ""}, "--log needs a value"},
        {{"--trace", ""}, "--trace needs a value"},
        {{"--prefs", ""}, "--prefs needs a value"},
        {{"--seed", "--headless"}, "--seed needs a value"},
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--log", "--frames", "3"}, "--log needs a value"},
        {{"--press", "escape"}, "--press takes KEY@SECONDS"},
        {{"--press", "f12@1"}, "--press takes KEY@SECONDS with KEY one of escape"},
        {{"--press", "enter@soon"}, "--press takes a number of seconds from 0"},
    };
    for (const Case& c : cases) {
        int code;
        std::string msg;
        const std::string shown = c.args[0] + " " + c.args[1];
        EXPECT_FALSE(parse(c.args, code, msg)) << shown;
        EXPECT_EQ(code, 2) << shown;
        EXPECT_NE(msg.find(c.says), std::string::npos) << shown << ": " << msg;
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    }
    // The limits themselves are in range.
    int code;
    std::string msg;
    // The seed is 2^64 - 1, the largest unsigned 64-bit value; reading it through a signed integer
    // or a double would not return it exactly.
    auto o =
        parse({"--frames", "1000000000", "--android-api", "1", "--seed", "18446744073709551615"},
              code, msg);
    ASSERT_TRUE(o) << msg;
    EXPECT_EQ(*o->frames, 1000000000);
    EXPECT_EQ(*o->seed, 18446744073709551615ull);
    // Zero is allowed for --at but refused for --seconds, which must be above it.
    o = parse({"--seconds", "0.5", "--screenshot", "a.png", "--at", "0"}, code, msg);
    ASSERT_TRUE(o) << msg;
    EXPECT_DOUBLE_EQ(*o->seconds, 0.5);
}

// An empty result is not always an error: here the code is 0 and msg carries the text asked for.
TEST(OptionsTest, VersionNamesTheCommitAndExitsWithZero) {
    int code;
    std::string msg;
    EXPECT_FALSE(parse({"--version"}, code, msg));
    EXPECT_EQ(code, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_TRUE(msg.rfind("talkisle 1.", 0) == 0) << msg;
    EXPECT_NE(msg.find("(commit "), std::string::npos) << msg;
}

TEST(OptionsTest, HelpListsTheOptionsAndExitsWithZero) {
    int code;
    std::string msg;
    EXPECT_FALSE(parse({"--help"}, code, msg));
    EXPECT_EQ(code, 0);
    // Each fragment is searched for separately, so the help's order and layout can change freely.
    for (const char* word : {"--autoplay", "--seed N", "--screenshot", "--version", "check-data",
                             "dump-csv", "sends no events"})
        EXPECT_NE(msg.find(word), std::string::npos) << word;
}
