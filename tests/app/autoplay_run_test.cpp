// Whole runs of the game played by the autoplay bot through the built binary, headless: the
// levels it finishes, the transcript it prints, the settings it leaves behind, and that a
// seed makes a run repeat exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/csv_manager.h"
#include "test_support/binary_run.h"
#include "test_support/engine_fixture.h"
#include "test_support/temp_dir.h"

namespace {

constexpr const char* kFinalQuestion = "What do you do for a living?";

// One finished interview as the transcript tells it.
struct Interview {
    std::vector<std::string> said, answered;
    int likes = -1, total = -1;
};
struct PlayedLevel {
    int number = 0, people = 0;
    std::vector<Interview> interviews;
};

// Reads the transcript lines; other lines are skipped, a line of a known form out of its place
// is a failure.
std::vector<PlayedLevel> ParseTranscript(const std::string& out) {
    static const std::regex level(R"(^level (\d+) opened \(people: (\d+)\)$)");
    static const std::regex result(R"(^result: (\d+) likes \(total (\d+)\)$)");
    std::vector<PlayedLevel> levels;
    Interview current;
    std::istringstream in(out);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, level)) {
            EXPECT_TRUE(current.said.empty()) << "a level opened during an interview";
            levels.push_back({std::stoi(m[1]), std::stoi(m[2]), {}});
        } else if (line.starts_with("you: ")) {
            current.said.push_back(line.substr(5));
        } else if (line.starts_with("them: ")) {
            current.answered.push_back(line.substr(6));
        } else if (std::regex_match(line, m, result)) {
            current.likes = std::stoi(m[1]);
            current.total = std::stoi(m[2]);
            if (levels.empty()) {
                ADD_FAILURE() << "a result before any level";
                return levels;
            }
            levels.back().interviews.push_back(current);
            current = {};
        }
    }
    return levels;
}

nlohmann::json ReadSettings(const std::filesystem::path& file) {
    const std::string text = SlurpFile(file);
    return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
}

// A headless autoplay run with its settings, trace and analytics in a scratch folder.
struct PlayedRun {
    TempDir dir;
    BinaryRun run;
    std::vector<PlayedLevel> levels;
    nlohmann::json settings;
    std::string trace;

    // A run that stalls (a person it never reaches) ends after two minutes, as a failure.
    explicit PlayedRun(std::vector<std::string> words, BinaryRunEnv env = {.timeoutSeconds = 120},
                       const std::string& storedSettings = "") {
        if (!storedSettings.empty()) dir.Write("prefs.json", storedSettings);
        words.insert(words.end(), {"--prefs", (dir.path() / "prefs.json").string(), "--trace",
                                   (dir.path() / "trace.jsonl").string(), "--analytics",
                                   (dir.path() / "analytics.jsonl").string()});
        run = RunTalkisle(words, env);
        levels = ParseTranscript(run.out);
        settings = ReadSettings(dir.path() / "prefs.json");
        trace = SlurpFile(dir.path() / "trace.jsonl");
    }
};

// Every interview of a level opens with a line, alternates lines and answers, ends with the
// final question and its answer, and gets 0 to 5 likes added to the running total.
void ExpectWellFormed(const std::vector<PlayedLevel>& levels) {
    int total = 0;
    for (const PlayedLevel& level : levels) {
        EXPECT_EQ(static_cast<int>(level.interviews.size()), level.people)
            << "level " << level.number << ": one result per person";
        for (const Interview& talk : level.interviews) {
            ASSERT_GE(talk.said.size(), 3u) << "a greeting, a line and the final question";
            EXPECT_EQ(talk.said.size(), talk.answered.size()) << "every line gets an answer";
            EXPECT_EQ(talk.said.back(), kFinalQuestion);
            for (size_t i = 0; i + 1 < talk.said.size(); ++i)
                EXPECT_NE(talk.said[i], kFinalQuestion);
            EXPECT_LE(talk.said.size(), 7u) << "the final question comes after at most six lines";
            EXPECT_GE(talk.likes, 0);
            EXPECT_LE(talk.likes, 5);
            total += talk.likes;
            EXPECT_EQ(talk.total, total) << "the total grows by the likes collected";
        }
    }
}

// One long run serves every check of the eight-level suites.
const PlayedRun& EightLevelRun() {
    static const auto played = std::make_unique<PlayedRun>(
        std::vector<std::string>{"--headless", "--autoplay", "--levels", "8", "--seed", "3"});
    return *played;
}

class EightLevels : public ::testing::Test {
  protected:
    void SetUp() override { played = &EightLevelRun(); }
    const PlayedRun* played = nullptr;
};

TEST_F(EightLevels, FinishesTheSevenIslandsInOrderThenARandomOneOtherThanTheLast) {
    ASSERT_EQ(played->run.status, 0) << played->run.err;
    ASSERT_EQ(played->levels.size(), 8u) << played->run.out;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(played->levels[i].number, i + 1);
    EXPECT_GE(played->levels[7].number, 1);
    EXPECT_LE(played->levels[7].number, 6) << "never level 7 twice in a row";
    for (const PlayedLevel& level : played->levels) EXPECT_GT(level.people, 0);
}

TEST_F(EightLevels, PrintsEveryInterviewInFull) {
    ExpectWellFormed(played->levels);
}

TEST_F(EightLevels, LeavesTheNextLevelAndTheLastPrintedTotalStored) {
    ASSERT_FALSE(played->levels.empty());
    ASSERT_FALSE(played->levels.back().interviews.empty());
    EXPECT_EQ(played->settings.value("usr_level", 0), 9) << played->settings.dump();
    EXPECT_EQ(played->settings.value("usr_likes", -1),
              played->levels.back().interviews.back().total)
        << played->settings.dump();
}

TEST_F(EightLevels, EveryTapIsAPressAndAReleaseOnTheNextFrameAtTheSamePoint) {
    std::istringstream in(played->trace);
    std::string line;
    std::optional<nlohmann::json> open;
    int taps = 0;
    while (std::getline(in, line)) {
        const auto event = nlohmann::json::parse(line);
        if (event.value("e", "") != "touch") continue;
        const std::string phase = event.value("phase", "");
        if (phase == "press") {
            EXPECT_FALSE(open) << line;
            open = event;
        } else if (phase == "release") {
            ASSERT_TRUE(open) << line;
            EXPECT_EQ(event["f"].get<int>(), (*open)["f"].get<int>() + 1) << line;
            EXPECT_EQ(event["x"], (*open)["x"]);
            EXPECT_EQ(event["y"], (*open)["y"]);
            open.reset();
            ++taps;
        }
    }
    int lines = 0, results = 0;
    for (const PlayedLevel& level : played->levels)
        for (const Interview& talk : level.interviews) {
            lines += static_cast<int>(talk.said.size());
            ++results;
        }
    // A tap for every line said and every collect, and at least one to walk to each person.
    EXPECT_GE(taps, lines + 2 * results);
}

// The smart bot takes, of the two lines offered, the one with the higher like value in the say
// table (read here through the game's own table reader).
class SmartChoices : public EngineFixture {};

TEST_F(SmartChoices, EveryLineTakenIsTheOfferedOneWithTheHigherLikeValue) {
    const PlayedRun& played = EightLevelRun();
    std::map<std::string, int> likeOf;
    SayCsv& say = CsvManager::Inst()->csvSay();
    for (int id = 0; id < say.TalkCount(); ++id) likeOf[say.Get(id).Say()] = say.Get(id).nLike();

    static const std::regex offered(R"(SelectTalk/Button \(([01])\)/)");
    std::array<std::string, 2> choices;
    int picks = 0;
    std::istringstream in(played.trace);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        const auto event = nlohmann::json::parse(line);
        if (event.value("e", "") != "text") continue;
        const std::string path = event.value("path", "");
        const std::string text = event.value("text", "");
        if (std::regex_search(path, m, offered)) {
            choices[std::stoi(m[1])] = text;
        } else if (path.find("Talking (Pc)") != std::string::npos && text != kFinalQuestion) {
            ASSERT_TRUE(text == choices[0] || text == choices[1]) << text << " was not offered";
            const std::string& other = text == choices[0] ? choices[1] : choices[0];
            ASSERT_TRUE(likeOf.count(text) && likeOf.count(other)) << text << " / " << other;
            EXPECT_GE(likeOf[text], likeOf[other])
                << "took \"" << text << "\" over \"" << other << "\"";
            ++picks;
        }
    }
    EXPECT_GT(picks, 60);
}

// Runs that once stalled: on the fourth island a long car parked over its person (seed 7) and
// a bus that leaves only the long way round the fence (seed 20); on the fifth a bus across the
// bridge to the second islet (seed 29).
TEST(AutoplayRun, FindsEveryPersonOfTheIslandsWhateverCarsStandAbout) {
    for (const char* seed : {"7", "20", "29"}) {
        PlayedRun played({"--headless", "--autoplay", "--levels", "8", "--seed", seed});
        ASSERT_EQ(played.run.status, 0) << "seed " << seed << ": " << played.run.err;
        EXPECT_EQ(played.levels.size(), 8u) << "seed " << seed << ":\n" << played.run.out;
        EXPECT_EQ(played.settings.value("usr_level", 0), 9) << "seed " << seed;
    }
}

// The address-sanitized build plays some fifty times slower than the plain one: there two
// whole islands are driven by the stick, in the plain build all seven.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kStickIslands = 2;
#else
constexpr int kStickIslands = 7;
#endif

TEST(AutoplayRun, WithStickSteeringTheBotDragsTheStickThroughWholeIslands) {
    // In stick steering a tap on the ground walks nobody: only the thumb on the stick does.
    PlayedRun played(
        {"--headless", "--autoplay", "--levels", std::to_string(kStickIslands), "--seed", "5"},
        {.timeoutSeconds = 240}, R"({"usr_useStick": "True"})");
    ASSERT_EQ(played.run.status, 0) << played.run.err;
    ASSERT_EQ(played.levels.size(), static_cast<size_t>(kStickIslands)) << played.run.out;
    ExpectWellFormed(played.levels);
    EXPECT_EQ(played.settings.value("usr_level", 0), kStickIslands + 1);
    EXPECT_EQ(played.settings.value("usr_useStick", ""), "True");
    // The thumb stays down for whole runs, many frames from press to release.
    std::istringstream in(played.trace);
    std::string line;
    int pressFrame = -1, longest = 0;
    while (std::getline(in, line)) {
        const auto event = nlohmann::json::parse(line);
        if (event.value("e", "") != "touch") continue;
        if (event.value("phase", "") == "press") pressFrame = event["f"].get<int>();
        if (event.value("phase", "") == "release")
            longest = std::max(longest, event["f"].get<int>() - pressFrame);
    }
    EXPECT_GT(longest, 30) << "held, not tapped";
}

// The browser test's phone screen, from the progress the first level leaves: on the second
// island the follow camera once pulled in off the hut behind the player until it stood in the
// player's back, the ground and the player's feet off the view, and the bot found nowhere to tap.
TEST(AutoplayRun, OnAPhonesScreenTheBotPlaysOnFromStoredProgress) {
    PlayedRun played(
        {"--headless", "--autoplay", "--levels", "2", "--seed", "3", "--window", "390x844"});
    ASSERT_EQ(played.run.status, 0) << played.run.err;
    ASSERT_EQ(played.levels.size(), 2u) << played.run.out;
    ExpectWellFormed(played.levels);
    EXPECT_EQ(played.settings.value("usr_level", 0), 3);
    EXPECT_NE(played.trace.find("\"x\":195.0"), std::string::npos) << "taps on the 390 px screen";
}

// Each island as the first level of a session, as after a restart, on the default screen and
// on the screenshot's. On the seventh the follow camera once stood pulled in to 3 m behind the
// player with the second person behind it, and the bot, finding no point to tap, stood still
// until the stall check stopped the run (the tap it now makes: screen_points_test.cpp).
TEST(AutoplayRun, EveryIslandPlaysThroughAsTheFirstOfASession) {
    struct Case {
        int island;
        std::vector<std::string> screen;
    };
    std::vector<Case> cases;
    for (int island = 1; island <= 7; ++island) cases.push_back({island, {}});
    cases.push_back({7, {"--window", "540x960"}});
    for (const Case& c : cases) {
        std::vector<std::string> words = {"--headless", "--autoplay", "--levels",
                                          "1",          "--seed",     "1"};
        words.insert(words.end(), c.screen.begin(), c.screen.end());
        PlayedRun played(words, {.timeoutSeconds = 120},
                         "{\"usr_level\": " + std::to_string(c.island) + "}");
        const std::string name =
            "island " + std::to_string(c.island) + (c.screen.empty() ? "" : " 540x960");
        ASSERT_EQ(played.run.status, 0) << name << ": " << played.run.err;
        ASSERT_EQ(played.levels.size(), 1u) << name << ":\n" << played.run.out;
        EXPECT_EQ(played.levels[0].number, c.island) << name;
        ExpectWellFormed(played.levels);
        EXPECT_EQ(played.settings.value("usr_level", 0), c.island + 1) << name;
    }
}

TEST(AutoplayRun, RandomPlayFinishesLevelsToo) {
    PlayedRun played({"--headless", "--autoplay=random", "--levels", "2", "--seed", "11"});
    ASSERT_EQ(played.run.status, 0) << played.run.err;
    ASSERT_EQ(played.levels.size(), 2u) << played.run.out;
    EXPECT_EQ(played.levels[0].number, 1);
    EXPECT_EQ(played.levels[1].number, 2);
    ExpectWellFormed(played.levels);
    EXPECT_EQ(played.settings.value("usr_level", 0), 3);
}

// At the cap the stored level stays where it is: --levels counts the levels played all the same.
TEST(AutoplayRun, LevelsAreCountedWhenTheStoredLevelIsAtItsCap) {
    PlayedRun played({"--headless", "--autoplay", "--levels", "2", "--seed", "2"},
                     {.timeoutSeconds = 120}, R"({"usr_level": 1000000})");
    ASSERT_EQ(played.run.status, 0) << played.run.err;
    ASSERT_EQ(played.levels.size(), 2u) << played.run.out;
    ExpectWellFormed(played.levels);
    EXPECT_EQ(played.settings.value("usr_level", 0), 1000000);
    EXPECT_EQ(played.settings.value("usr_likes", -1), played.levels.back().interviews.back().total);
}

TEST(AutoplayRun, TheSameSeedPlaysTheSameGame) {
    const std::vector<std::string> words = {
        "--headless", "--autoplay=random", "--levels", "1", "--seed", "5"};
    PlayedRun first(words), second(words);
    ASSERT_EQ(first.run.status, 0) << first.run.err;
    ASSERT_EQ(first.levels.size(), 1u) << first.run.out;
    EXPECT_EQ(first.run.out, second.run.out);
    EXPECT_FALSE(first.trace.empty());
    EXPECT_EQ(first.trace, second.trace);
}

TEST(AutoplayRun, WithoutADisplayTheGamePlaysThreeLevelsOnItsOwn) {
    PlayedRun played({}, {.noDisplay = true, .timeoutSeconds = 120});
    ASSERT_EQ(played.run.status, 0) << played.run.err;
    ASSERT_EQ(played.levels.size(), 3u) << played.run.out;
    ExpectWellFormed(played.levels);
    EXPECT_EQ(played.settings.value("usr_level", 0), 4);
}

}  // namespace
