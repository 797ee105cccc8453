// Faults planted in a copy of the game's assets and settings, each played through the whole
// headless game (the same entry as the talkisle binary, in a child process of its own): a
// missing table, a missing or malformed template, an unusable settings file (random bytes
// among them), a missing service settings file, a level below one, a settings folder that
// cannot be written, and a component that throws on every frame. Each fault must give one
// clear log line of printable text (repeats counted, not repeated); the frames
// go on, the other components keep stepping, the level opens, and nothing stored is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run.h"
#include "core/user_manager.h"
#include "platform/assets/component_registry.h"
#include "platform/device/log.h"
#include "platform/scene/component.h"
#include "platform/time/clock.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace faultscenario {

// Throws from a call it asks for every frame: the engine must log it and go on.
class FaultThrower : public engine::Component {
  public:
    void StepFirstFrame() override { StartSequence(Loop()); }
    engine::Sequence Loop() {
        for (;;) {
            CallLater(0.0f, [] { throw std::runtime_error("planted fault"); });
            co_await engine::NextFrame();
        }
    }
};

// Steps every frame beside the fault, and after two seconds of play saves the profile with one
// more like, the way a finished level does.
class ProgressWitness : public engine::Component {
  public:
    static inline int steps = 0;
    static inline bool saved = false;
    void StepFirstFrame() override { StartSequence(Loop()); }
    engine::Sequence Loop() {
        for (;;) {
            if (++steps == 120) {
                UserManager* user = UserManager::Inst();
                if (!user->isLoaded) user->OnLoad();
                user->MyLikes(user->MyLikes() + 1);
                user->OnSave();
                saved = true;
            }
            co_await engine::NextFrame();
        }
    }
};

TALKISLE_COMPONENT(FaultThrower);
TALKISLE_COMPONENT(ProgressWitness);

}  // namespace faultscenario

namespace {

using faultscenario::ProgressWitness;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the settings file holds before the run: a player on level 3 with 12 likes.
const char* kGoodPrefs = R"({"usr_level": 3, "usr_likes": 12, "usr_haptic": "False"})";

// One played-through game in a scratch folder: assets/ (a copy of the game's), prefs.json,
// game.log and trace.jsonl.
struct Sandbox {
    TempDir dir;
    fs::path assets = dir.path() / "assets";
    fs::path prefs = dir.path() / "prefs.json";
    Sandbox() { fs::copy(TALKISLE_SOURCE_DIR "/assets", assets, fs::copy_options::recursive); }

    void Write(const fs::path& file, const std::string& text) const {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Adds a component to the root of a template.
    void Plant(const std::string& templateKey, const std::string& component) const {
        const fs::path file = assets / "templates" / (templateKey + ".json");
        nlohmann::json t = nlohmann::json::parse(Slurp(file));
        t["components"].push_back({{"type", component}});
        Write(file, t.dump(1));
    }
};

struct Outcome {
    int status = -1;  // exit status of the game, -1 when it did not exit by itself
    int64_t frames = 0;
    int witnessSteps = 0;
    bool saved = false;
    std::vector<std::string> log;
    std::string trace;
};

// Plays `frames` frames of the headless game on the sandbox in a child process.
Outcome Play(const Sandbox& box, int frames, const fs::path& prefs, bool autoplay) {
    const fs::path result = box.dir.path() / "result.json";
    const fs::path log = box.dir.path() / "game.log";
    const fs::path trace = box.dir.path() / "trace.jsonl";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_DATA_HOME", box.dir.path().c_str(), 1);
        engine::Log::SetQuiet(true);
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(3);  // the bot's running commentary
        std::vector<std::string> args = {
            "talkisle", "--headless",           "--seed", "1",
            "--frames", std::to_string(frames), "--data", box.assets.string(),
            "--prefs",  prefs.string(),         "--log",  log.string(),
            "--trace",  trace.string()};
        if (autoplay) args.insert(args.end(), {"--autoplay", "smart"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int status = talkisle::app::Main(int(args.size()), argv.data());
        nlohmann::json r = {{"status", status},
                            {"frames", engine::Time::frameCount() + 1},
                            {"witness", ProgressWitness::steps},
                            {"saved", ProgressWitness::saved}};
        std::ofstream(result) << r.dump();
        std::fflush(nullptr);
        ::_exit(0);
    }
    Outcome o;
    int raw = 0;
    EXPECT_EQ(::waitpid(pid, &raw, 0), pid);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the game crashed, status " << raw;
    if (fs::exists(result)) {
        const nlohmann::json r = nlohmann::json::parse(Slurp(result));
        o.status = r["status"];
        o.frames = r["frames"];
        o.witnessSteps = r["witness"];
        o.saved = r["saved"];
    }
    o.log = Lines(Slurp(log));
    o.trace = Slurp(trace);
    return o;
}

struct Scenario {
    const char* name;
    std::function<void(Sandbox&)> plant;
    const char* logged;  // a part of the one line the fault gives; "" for none
    bool levelOpens;
    // Checks what is stored after the run (the settings file and anything set aside).
    std::function<void(const Sandbox&)> stored;
    fs::path (*prefsPath)(const Sandbox&) = nullptr;  // default: the sandbox's prefs.json
    int frames = 600;
    // The fault comes back every frame: its line may be written again after another line came
    // between, but every time it comes is counted.
    bool everyFrame = false;
    bool autoplay = false;  // the player bot plays, so the interview reads the tables
};

// The profile survived and took the save made during play: level 3, one like more.
void ProfileKept(const Sandbox& box) {
    const nlohmann::json j = nlohmann::json::parse(Slurp(box.prefs));
    EXPECT_EQ(j.value("usr_level", -1), 3) << j.dump();
    EXPECT_EQ(j.value("usr_likes", -1), 13) << j.dump();
    EXPECT_EQ(j.value("usr_haptic", std::string()), "False") << j.dump();
}

// The likes survived a level below one, with the save made during play.
void LikesKept(const Sandbox& box) {
    const nlohmann::json j = nlohmann::json::parse(Slurp(box.prefs));
    EXPECT_EQ(j.value("usr_likes", -1), 13) << j.dump();
}

// An unusable file is kept aside byte for byte; the game started fresh and saved its like.
std::function<void(const Sandbox&)> KeptAside(std::string original) {
    return [original](const Sandbox& box) {
        int aside = 0;
        for (const auto& e : fs::directory_iterator(box.dir.path()))
            if (e.path().filename().string().rfind("prefs.json.corrupt", 0) == 0) {
                ++aside;
                EXPECT_EQ(Slurp(e.path()), original);
            }
        EXPECT_EQ(aside, 1);
        const nlohmann::json j = nlohmann::json::parse(Slurp(box.prefs));
        EXPECT_EQ(j.value("usr_likes", -1), 1) << j.dump();
    };
}

const std::string kTruncatedPrefs = R"({"usr_level": 3, "usr_li)";
const std::string kZeroPrefs(4096, '\0');
const std::string kRandomPrefs("\xfe\xed\x00\x01\n\x7f\x80\xff\x1b[2J\x9b", 14);

const Scenario kScenarios[] = {
    {"NoFault", [](Sandbox&) {}, "", true, ProfileKept},
    {"TableWithAByteOrderMark",
     // As spreadsheet programs save it: the mark is no part of the first column's name.
     [](Sandbox& box) {
         const fs::path file = box.assets / "Data" / "interview - dSay.csv";
         box.Write(file, "\xEF\xBB\xBF" + Slurp(file));
     },
     "", true,
     [](const Sandbox& box) {
         // The bot's interviews read the table and earn likes.
         const nlohmann::json j = nlohmann::json::parse(Slurp(box.prefs));
         EXPECT_GE(j.value("usr_likes", -1), 13) << j.dump();
     },
     nullptr, 1200, false, true},
    {"TableWithABrokenLink",
     // Every answer names a line that is not there.
     [](Sandbox& box) {
         const fs::path file = box.assets / "Data" / "interview - dAnswer.csv";
         std::string text;
         for (const std::string& row : Lines(Slurp(file))) {
             text += (text.empty() ? row : row.substr(0, row.find(',')) + ",9999,9999,9999") + "\n";
         }
         box.Write(file, text);
     },
     "Data/interview - dSay: row 9999 is outside the table", true, ProfileKept, nullptr, 600, false,
     true},
    {"MissingOptionalTemplate",
     [](Sandbox& box) { fs::remove(box.assets / "templates" / "UI" / "Likes.json"); },
     "templates/UI/Likes.json: template not found", true, ProfileKept},
    {"MalformedTemplate",
     [](Sandbox& box) {
         box.Write(box.assets / "templates" / "UI" / "Likes.json",
                   R"({ "name": "Likes", "components": [ {)");
     },
     "templates/UI/Likes.json: line 1, column 37: syntax error", true, ProfileKept},
    {"CorruptSettings", [](Sandbox& box) { box.Write(box.prefs, "usr_level = 3\n"); },
     "settings file unusable", true, KeptAside("usr_level = 3\n")},
    {"TruncatedSettings", [](Sandbox& box) { box.Write(box.prefs, kTruncatedPrefs); },
     "settings file unusable", true, KeptAside(kTruncatedPrefs)},
    {"ZeroFilledSettings", [](Sandbox& box) { box.Write(box.prefs, kZeroPrefs); },
     "settings file unusable", true, KeptAside(kZeroPrefs)},
    {"RandomBytesSettings", [](Sandbox& box) { box.Write(box.prefs, kRandomPrefs); },
     // Named with an escaped excerpt: raw bytes in the log could even drive the terminal.
     "column 1: syntax error while parsing value - invalid literal; last read: '\\xFE'", true,
     KeptAside(kRandomPrefs)},
    {"MissingServiceSettings",
     [](Sandbox& box) { fs::remove(box.assets / "config" / "services.json"); },
     "config/services.json: cannot read the file; the ad and analytics services use their "
     "defaults",
     true, ProfileKept},
    {"LevelZero",
     [](Sandbox& box) { box.Write(box.prefs, R"({"usr_level": 0, "usr_likes": 12})"); },
     "stored setting usr_level: level 0 is below 1; opening level 1", true, LikesKept},
    {"LevelNegative",
     [](Sandbox& box) { box.Write(box.prefs, R"({"usr_level": -4, "usr_likes": 12})"); },
     "stored setting usr_level: level -4 is below 1; opening level 1", true, LikesKept},
    {"UnwritableSettingsFolder",
     // The settings folder cannot be made: a file has its name.
     [](Sandbox& box) { box.Write(box.dir.path() / "blocked", "not a folder"); },
     "cannot save settings to", true,
     [](const Sandbox& box) { EXPECT_EQ(Slurp(box.dir.path() / "blocked"), "not a folder"); },
     [](const Sandbox& box) { return box.dir.path() / "blocked" / "prefs.json"; }},
    {"ComponentThrowingEveryFrame", [](Sandbox& box) { box.Plant("Player", "FaultThrower"); },
     "error in delayed call of FaultThrower (Player): planted fault", true, ProfileKept, nullptr,
     10000, true},
};

// Lines the game writes on every run, whatever is planted.
bool Routine(const std::string& line) {
    static const std::regex routine(
        "(Rewarded ads initialization complete\\.|Loading Ad: .*|Ad Loaded: .*|.* event received|"
        "App tracking transparency not checked: .*|Starting the mobile ad service|"
        "Initialization complete|.*unknown component type \"Cheat\")");
    return std::regex_match(line, routine);
}

void PrintTo(const Scenario& s, std::ostream* out) {
    *out << s.name;
}

class FaultScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(FaultScenario, OneLineAndTheGameGoesOnWithNothingStoredLost) {
    const Scenario& s = GetParam();
    Sandbox box;
    box.Write(box.prefs, kGoodPrefs);
    box.Plant("Player", "ProgressWitness");
    s.plant(box);
    const fs::path prefs = s.prefsPath ? s.prefsPath(box) : box.prefs;

    const Outcome o = Play(box, s.frames, prefs, s.autoplay);
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.frames, s.frames) << "the frame loop stopped early";
    // The witness joins with the player, a second or so into the run, and then steps every
    // frame to the end.
    EXPECT_GT(o.witnessSteps, s.frames - 120) << "the other components stopped stepping";
    EXPECT_TRUE(o.saved);
    EXPECT_EQ(o.trace.find(R"("key":"Level/Level )") != std::string::npos, s.levelOpens);

    // Besides the run's routine lines, only the fault's own line, written once; repeats of it
    // come as a count right after it.
    std::vector<std::string> other;
    int found = 0, times = 0;
    for (size_t i = 0; i < o.log.size(); ++i) {
        const std::string& line = o.log[i];
        if (Routine(line)) continue;
        int repeats = 0;
        if (*s.logged && line.find(s.logged) != std::string::npos) {
            ++found;
            ++times;
        } else if (i > 0 && *s.logged && o.log[i - 1].find(s.logged) != std::string::npos &&
                   std::sscanf(line.c_str(), "(last line repeated %d more times)", &repeats) == 1) {
            times += repeats;
        } else {
            other.push_back(line);
        }
    }
    std::string whole;
    for (const std::string& line : o.log) whole += line + "\n";
    if (s.everyFrame) {
        EXPECT_LE(found, 5) << s.logged << " in\n" << whole;
        // It is thrown once a frame from the frame after the witness joined.
        EXPECT_NEAR(times, o.witnessSteps, 1) << whole;
    } else {
        EXPECT_EQ(found, *s.logged ? 1 : 0) << s.logged << " in\n" << whole;
    }
    // Printable text only, whatever bytes the planted files hold.
    for (const std::string& line : o.log)
        for (const char c : line)
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c) << " in: " << line;
    for (const std::string& line : other) ADD_FAILURE() << "unexpected log line: " << line;

    s.stored(box);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// What the game cannot play without ends the start: one line on standard error naming the
// file, exit 2, and nothing stored touched. Each of these once started a game that could never
// progress.
struct StartFault {
    const char* name;
    std::function<void(Sandbox&)> plant;
    const char* says;
};

void RemoveSpawnPoints(Sandbox& box) {
    const fs::path file = box.assets / "templates" / "Level" / "Level 3.json";
    nlohmann::json level = nlohmann::json::parse(Slurp(file));
    for (auto& child : level["children"])
        if (child.value("name", "") == "NpcPos") child["children"] = nlohmann::json::array();
    box.Write(file, level.dump(1));
}

const StartFault kStartFaults[] = {
    {"MissingTable", [](Sandbox& b) { fs::remove(b.assets / "Data" / "interview - dAnswer.csv"); },
     "Data/interview - dAnswer.csv: missing or unreadable"},
    {"EmptyTable", [](Sandbox& b) { b.Write(b.assets / "Data" / "interview - dJob.csv", ""); },
     "Data/interview - dJob.csv: column \"index\" missing from the header"},
    {"HeaderOnlyTable",
     [](Sandbox& b) {
         b.Write(b.assets / "Data" / "interview - dGreeding.csv", "index,greeding\n");
     },
     "Data/interview - dGreeding.csv: no data rows"},
    {"MissingNpcTemplate", [](Sandbox& b) { fs::remove(b.assets / "templates" / "Npc.json"); },
     "templates/Npc.json: missing"},
    {"MalformedPlayerTemplate",
     [](Sandbox& b) { b.Write(b.assets / "templates" / "Player.json", "{ \"name\": "); },
     "templates/Player.json: line 1, column 11"},
    {"MissingPicker",
     [](Sandbox& b) { fs::remove(b.assets / "templates" / "UI" / "SelectTalk.json"); },
     "templates/UI/SelectTalk.json: missing"},
    {"MissingResult",
     [](Sandbox& b) { fs::remove(b.assets / "templates" / "UI" / "InterviewResult.json"); },
     "templates/UI/InterviewResult.json: missing"},
    {"MissingInGameScene", [](Sandbox& b) { fs::remove(b.assets / "scenes" / "InGame.json"); },
     "scenes/InGame.json: missing"},
    {"MissingLevel",
     [](Sandbox& b) { fs::remove(b.assets / "templates" / "Level" / "Level 5.json"); },
     "templates/Level/Level 5.json: missing"},
    {"MissingCharacterAnimation",
     [](Sandbox& b) { fs::remove(b.assets / "animation" / "Character.json"); },
     "animation/Character.json: missing"},
    {"LevelWithoutSpawnPoints", RemoveSpawnPoints,
     "templates/Level/Level 3.json: no person spawn points (NpcPos has no children)"},
};

void PrintTo(const StartFault& s, std::ostream* out) {
    *out << s.name;
}

class StartRefused : public ::testing::TestWithParam<StartFault> {};

TEST_P(StartRefused, OneLineExit2AndNothingStoredTouched) {
    const StartFault& s = GetParam();
    Sandbox box;
    box.Write(box.prefs, kGoodPrefs);
    s.plant(box);
    const fs::path err = box.dir.path() / "err";
    const std::string line = std::string(TALKISLE_BINARY) +
                             " --headless --autoplay --levels 1 --data '" + box.assets.string() +
                             "' --prefs '" + box.prefs.string() + "' >/dev/null 2>'" +
                             err.string() + "' </dev/null";
    const int raw = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::vector<std::string> lines = Lines(Slurp(err));
    ASSERT_EQ(lines.size(), 1u) << Slurp(err);
    EXPECT_EQ(lines[0].rfind("talkisle: " + box.assets.string() + "/", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(s.says), std::string::npos) << lines[0];
    EXPECT_EQ(Slurp(box.prefs), kGoodPrefs);
}

INSTANTIATE_TEST_SUITE_P(Faults, StartRefused, ::testing::ValuesIn(kStartFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A run that cannot progress once it is under way (here nothing ever starts: the boot scene is
// empty) ends the scripted run after a minute of simulated time, with one line and exit 1.
TEST(AutoplayStall, AScriptedRunThatMakesNoProgressStopsWithOneLine) {
    Sandbox box;
    box.Write(box.assets / "scenes" / "Boot.json", R"({"roots": []})");
    const fs::path err = box.dir.path() / "err";
    const std::string line =
        std::string(TALKISLE_BINARY) + " --headless --autoplay --levels 3 --data '" +
        box.assets.string() + "' --prefs '" + box.prefs.string() + "' --trace '" +
        (box.dir.path() / "t.jsonl").string() + "' >/dev/null 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::vector<std::string> lines = Lines(Slurp(err));
    ASSERT_EQ(lines.size(), 1u) << Slurp(err);
    EXPECT_NE(lines[0].find("talkisle: autoplay: nothing has happened for 60 simulated seconds"),
              std::string::npos)
        << lines[0];
    // It stopped a minute in, not at the hour a headless run allows.
    const std::vector<std::string> trace = Lines(Slurp(box.dir.path() / "t.jsonl"));
    ASSERT_FALSE(trace.empty());
    EXPECT_LT(nlohmann::json::parse(trace.back())["t"].get<double>(), 61.0);
}

}  // namespace
