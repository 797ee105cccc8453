// The command line: accepted forms and the exit code of bad arguments.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using talkisle::app::AutoplayMode;
using talkisle::app::Options;
using talkisle::app::ParseOptions;

namespace {
std::optional<Options> parse(std::vector<std::string> args, int& code, std::string& msg) {
    args.insert(args.begin(), "talkisle");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    code = -1;
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), code, msg);
}
}  // namespace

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

    o = parse({"--autoplay=random", "--window", "720x1280", "--ads", "offline", "--platform",
               "android", "--android-api", "27"},
              code, msg);
    ASSERT_TRUE(o) << msg;
    EXPECT_EQ(o->autoplay, AutoplayMode::Random);
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    EXPECT_TRUE(o->adsOffline);
    EXPECT_EQ(o->platform, "android");
    EXPECT_EQ(o->androidApi, 27);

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

TEST(OptionsTest, HelpListsTheOptionsAndExitsWithZero) {
    int code;
    std::string msg;
    EXPECT_FALSE(parse({"--help"}, code, msg));
    EXPECT_EQ(code, 0);
    for (const char* word : {"--autoplay", "--seed", "--screenshot", "check-data", "dump-csv"})
        EXPECT_NE(msg.find(word), std::string::npos) << word;
}
