// The game's sound bank: every sound the game asks for is there and renders audibly; an entry
// with a fault is named in one line and left out while the rest load.
#include "platform/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/device/log.h"
#include "test_support/log_lines.h"
#include "test_support/temp_dir.h"

namespace {

// Takes a bank through its order of use: Load reads the JSON and logs the faults, RenderAll makes
// the clips, and after that Effect and Music hand out pointers to them. The first test does this
// with the game's own file, the second with small files written to a temporary directory, whose
// log lines are compared word for word. Both read the log through the shared list behind
// Log::Recent.
TEST(SoundBank, EverySoundTheGamePlaysIsInTheShippedBankAndAudible) {
    engine::SoundBank bank;
    CapturedLog captured;
    ASSERT_TRUE(bank.Load(TALKISLE_SOURCE_DIR "/assets/audio/sounds.json"));
    // The message is evaluated only when the check fails, which is when the list has a first line,
    // so front() is not called on an empty list.
    EXPECT_TRUE(engine::Log::Recent().empty()) << engine::Log::Recent().front();
    bank.RenderAll();
    for (const char* name :
         {"pick", "answer", "meter_up", "meter_down", "final_question", "job", "refusal", "star",
          "like", "collect", "wipe", "tap", "step", "car", "button"}) {
        const engine::Clip* clip = bank.Effect(name);
        // A fatal check, because the clip is dereferenced just below.
        ASSERT_NE(clip, nullptr) << name;
        double peak = 0.0;
        for (float v : clip->samples) peak = std::max(peak, std::fabs(double(v)));
        EXPECT_GT(peak, 0.05) << name;
        EXPECT_LT(clip->samples.size(), size_t(engine::kAudioSampleRate)) << name << " is over 1 s";
    }
    const engine::Clip* music = bank.Music("island");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_GT(music->samples.size(), size_t(5 * engine::kAudioSampleRate));
}

TEST(SoundBank, FaultsAreNamedAndTheOtherEntriesStillLoad) {
    TempDir dir;
    dir.Write("sounds.json", R"({
        "effects": {"good": {"wave": "sine"}, "bad": {"wave": "kazoo"}},
        "music": {"tune": {"tracks": [{"notes": "C4 ?"}]}},
        "voices": {}})");
    CapturedLog captured;
    engine::SoundBank bank;
    ASSERT_TRUE(bank.Load(dir.path() / "sounds.json"));
    EXPECT_TRUE(bank.HasEffect("good"));
    EXPECT_FALSE(bank.HasEffect("bad"));
    EXPECT_FALSE(bank.HasMusic("tune"));
    const std::string file = (dir.path() / "sounds.json").string();
    // Held by reference so that the checks after each ClearRecent see the lines of the newest
    // load; a copy would still hold these three.
    const auto& log = engine::Log::Recent();
    // Each in the one format of the engine's JSON readers: the file, the path, what was wanted.
    EXPECT_EQ(log, (std::vector<std::string>{
                       file + ": effects.bad.wave: expected one of square, saw, triangle, sine, "
                              "noise, found \"kazoo\"; left out",
                       file + ": music.tune.tracks[0].notes: step 2: \"?\" is not a note, "
                              "\"-\", \".\" or \"|\"; left out",
                       file + ": voices: not \"effects\" or \"music\"; skipped"}));

    EXPECT_EQ(bank.Effect("good"), nullptr) << "nothing is rendered before RenderAll";
    // The first text is 12 characters long and stops where a value must follow, so the fault lies
    // at column 13.
    const std::pair<const char*, std::string> unreadable[] = {
        {"{\"effects\": ", ": line 1, column 13: "},
        {"[1, 2]",
         ": line 1, column 1: expected an object of \"effects\" and \"music\"; the game "
         "plays silent"},
    };
    for (const auto& [text, said] : unreadable) {
        dir.Write("broken.json", text);
        engine::Log::ClearRecent();
        EXPECT_FALSE(bank.Load(dir.path() / "broken.json"));
        // "good" came from the earlier load into this same bank: a failed load must also drop what
        // was there before.
        EXPECT_FALSE(bank.HasEffect("good"));
        EXPECT_THAT(log,
                    testing::ElementsAre(LineWith((dir.path() / "broken.json").string() + said)))
            << text;
    }
    engine::Log::ClearRecent();
    EXPECT_FALSE(bank.Load(dir.path() / "missing.json"));
    EXPECT_THAT(log, testing::ElementsAre(LineWith("missing.json: cannot read the file; the game "
                                                   "plays silent")));
}

}  // namespace
