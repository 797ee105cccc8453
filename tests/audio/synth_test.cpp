// The synthesizer and the music loops: lengths and pitch as asked, every wave audible and in
// range, slides, the early end of a falling slide, repeatable noise, notes, loops that wrap,
// and parameter files read with faults named.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/json_reader.h"
#include "platform/audio/music.h"

namespace {

using engine::SynthParams;
using engine::Wave;
// Judges rendered sound by measuring it, not by comparing it with stored waveforms: Crossings
// stands for pitch and Rms for loudness. The reading tests pass JSON text through Problem, which
// turns a reader's exception into its message, so good and bad input go through the same call. The
// music test joins the two, reading a loop and then rendering it. Each render uses kRate, so a
// sample count divided by kRate is a time in seconds.
constexpr int kRate = 44100;

// Counts sign changes between neighbours in [from, to), where `to` may not exceed the size. Zero
// counts as positive, so a wave that touches zero from above and rises again adds nothing. A plain
// wave crosses twice a period, which gives 2 * hertz * seconds.
int Crossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

// The sum is a double because adding tens of thousands of small squares in float would lose
// precision. An empty range gives 0 instead of a division by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

TEST(Synth, EveryWaveSoundsAtItsPitchForItsLengthWithinRange) {
    for (Wave wave : {Wave::Square, Wave::Saw, Wave::Triangle, Wave::Sine, Wave::Noise}) {
        SynthParams p;
        p.wave = wave;
        p.frequency = 441.0f;
        p.attack = 0.01f;
        p.sustain = 0.2f;
        p.decay = 0.09f;
        p.volume = 1.0f;
        const auto s = engine::RenderSynth(p, kRate);
        // Attack, sustain and decay add up to 0.3 s, or 13230 samples; the added 0.5 rounds, so a
        // product just below the whole number is not cut to 13229.
        EXPECT_EQ(s.size(), size_t(0.3 * kRate + 0.5)) << int(wave);
        EXPECT_GT(Rms(s), 0.1f) << int(wave);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v >= -1.f && v <= 1.f; }));
        EXPECT_LT(std::fabs(s.front()), 0.05f);  // the attack starts from silence
        EXPECT_LT(std::fabs(s.back()), 0.05f);   // the decay ends in it
        // Noise has no steady period, so its crossings say nothing exact about its frequency.
        if (wave != Wave::Noise) {
            // 441 Hz over the 0.2 s of sustain: 88 periods, two crossings each.
            const int c = Crossings(s, size_t(0.01 * kRate), size_t(0.21 * kRate));
            // The exact figure is 88.2 periods, 176.4 crossings; the tolerance covers a period cut
            // at either end of the window.
            EXPECT_NEAR(c, 176, 3) << int(wave);
        }
    }
}

TEST(Synth, ASlideRaisesThePitchAndAFallingOneEndsAtTheFloor) {
    SynthParams up;
    up.frequency = 200.0f;
    up.slide = 2.0f;  // two octaves a second
    up.sustain = 1.0f;
    up.decay = 0.0f;
    const auto s = engine::RenderSynth(up, kRate);
    // 200 Hz at the start, 800 Hz after one second.
    EXPECT_NEAR(Crossings(s, 0, kRate / 10), 2 * 20 * 1.07, 4);
    // In a tenth of a second the pitch climbs by 2^0.2, about 1.15. The last tenth ends at 800 Hz,
    // so it averages about 0.93 of that: some 74 periods, 149 crossings.
    EXPECT_NEAR(Crossings(s, kRate - kRate / 10, kRate), 2 * 80 * 0.93, 6);

    SynthParams down = up;
    down.slide = -2.0f;
    down.minFrequency = 100.0f;  // reached after half a second
    // The sustain alone asks for a full second, so a length near 22050 samples shows that the
    // sound stops at the floor and is not held there.
    EXPECT_NEAR(double(engine::RenderSynth(down, kRate).size()), 0.5 * kRate, 50.0);
}

// The vectors are compared sample for sample, so a render may carry no noise state over to the
// next. The last check relies on the default seed not being 2.
TEST(Synth, NoiseIsTheSameForTheSameSeedOnly) {
    SynthParams p;
    p.wave = Wave::Noise;
    p.frequency = 4000.0f;
    const auto a = engine::RenderSynth(p, kRate);
    EXPECT_EQ(a, engine::RenderSynth(p, kRate));
    p.seed = 2;
    EXPECT_NE(a, engine::RenderSynth(p, kRate));
}

// Reads with a failing reader; the problem's line, or "" when the read went through.
template <class Read>
std::string Problem(const char* text, Read read) {
    // In this mode a problem is thrown as a JsonReadError, so reading stops at the first one.
    const engine::JsonReader r("s.json", engine::JsonReader::OnProblem::Fail);
    try {
        // The text must be valid JSON: a parse error is of another type and is not caught here.
        EXPECT_TRUE(read(r, nlohmann::json::parse(text)));
    } catch (const engine::JsonReadError& e) {
        return e.what();
    }
    return "";
}

TEST(Synth, ParametersAreReadOverTheDefaultsAndFaultsAreNamed) {
    SynthParams p;
    // Captures p by reference, so the values read are still there after Problem returns.
    auto intoP = [&](const engine::JsonReader& r, const nlohmann::json& j) {
        return engine::ReadSynthParams(r, j, "effects.pick", p);
    };
    ASSERT_EQ(Problem(R"({"wave": "saw", "frequency": 880, "decay": 0.5, "seed": 7})", intoP), "");
    EXPECT_EQ(p.wave, Wave::Saw);
    EXPECT_EQ(p.frequency, 880.0f);
    EXPECT_EQ(p.decay, 0.5f);
    EXPECT_EQ(p.seed, 7u);
    EXPECT_EQ(p.sustain, SynthParams{}.sustain);

    // One fault to each text, since only the first would be reported.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"wave": "organ"})",
         "effects.pick.wave: expected one of square, saw, triangle, sine, noise, found \"organ\""},
        {R"({"frequncy": 440})", "effects.pick.frequncy: not a synthesizer parameter"},
        {R"({"volume": "loud"})", "effects.pick.volume: expected a number in 0..1, found \"loud\""},
        {R"({"volume": 1.5})", "effects.pick.volume: expected a number in 0..1, found 1.5"},
        {R"({"decay": -1})", "effects.pick.decay: expected a number in 0..10, found -1"},
        {R"({"seed": -1})", "effects.pick.seed: expected a whole number of 0 or more, found -1"},
        {R"([1, 2])", "effects.pick: expected an object of synthesizer parameters, found [1,2]"},
    };
    for (const auto& [text, message] : bad) {
        SynthParams q;
        EXPECT_EQ(Problem(text,
                          [&](const engine::JsonReader& r, const nlohmann::json& j) {
                              return engine::ReadSynthParams(r, j, "effects.pick", q);
                          }),
                  std::string("s.json: ") + message)
            << text;
    }
}

TEST(Music, NoteNamesGiveEqualTemperedPitches) {
    // Each semitone is a factor of 2^(1/12) away from A4: C4 lies nine below it, 440 * 2^(-9/12) =
    // 261.63. C#4 and Db4 spell the same pitch.
    const std::pair<const char*, float> notes[] = {
        {"A4", 440.0f},   {"A3", 220.0f},   {"C4", 261.63f}, {"C#4", 277.18f},
        {"Db4", 277.18f}, {"Bb2", 116.54f}, {"G8", 6271.93f}};
    for (const auto& [name, hz] : notes)
        EXPECT_NEAR(engine::NoteFrequency(name), hz, 0.02f) << name;
    // Zero marks a name that is not a note, which no real pitch can be mistaken for. Lower-case
    // letters and octave 9 are refused too.
    for (const char* bad : {"", "H4", "A", "A9", "Ax4", "a4", "C#44"})
        EXPECT_EQ(engine::NoteFrequency(bad), 0.0f) << bad;
}

TEST(Music, ALoopIsItsStepsLongAndANoteRingingAtTheEndWrapsToTheStart) {
    engine::MusicLoop loop;
    ASSERT_EQ(Problem(R"({
        "bpm": 120, "steps_per_beat": 2,
        "tracks": [{"instrument": {"wave": "sine", "sustain": 5, "decay": 0.3},
                    "notes": ". . | . A4"},
                   {"notes": ". . | . ."}]})",
                      [&](const engine::JsonReader& r, const nlohmann::json& j) {
                          return engine::ReadMusicLoop(r, j, "music.m", loop);
                      }),
              "");
    // 120 beats a minute at 2 steps a beat is 4 steps a second. The bar is only a visual divider
    // and takes no step.
    ASSERT_EQ(loop.steps(), 4);
    EXPECT_EQ(loop.tracks[0].lengths[3], 1);
    const auto s = engine::RenderMusic(loop, kRate);
    EXPECT_EQ(s.size(), size_t(kRate));  // 4 steps of a quarter second
    // A4 starts at 0.75 s and fills the last quarter. The first half holds just its fading tail,
    // so it is quieter but not silent.
    EXPECT_LT(Rms({s.begin(), s.begin() + kRate / 2}), Rms({s.begin() + kRate * 3 / 4, s.end()}));
    // The last step's decay rings on over the loop's start.
    EXPECT_GT(Rms({s.begin(), s.begin() + kRate / 20}), 0.01f);
    // The wrapped decay of 0.3 s is over before this step begins. The instrument's sustain of 5
    // must not lengthen the note either, or it would be heard here: the note's length comes from
    // its steps.
    EXPECT_LT(Rms({s.begin() + kRate / 2, s.begin() + kRate * 3 / 4}), 1e-6f);

    // A "-" counts as a step, so "C4 -" has two against one for "C4", while "| |" has none at all.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"tracks": [{"notes": "C4 -"}, {"notes": "C4"}]})",
         "music.m.tracks[1]: 1 steps, music.m.tracks[0] has 2"},
        {R"({"tracks": [{"notes": "C4 X9"}]})",
         "music.m.tracks[0].notes: step 2: \"X9\" is not a note, \"-\", \".\" or \"|\""},
        {R"({"tracks": [{"notes": "C4", "volume": 2}]})",
         "music.m.tracks[0].volume: expected a number in 0..1, found 2"},
        {R"({"tracks": [{"instrument": {"wave": 1}, "notes": "C4"}]})",
         "music.m.tracks[0].instrument.wave: expected one of square, saw, triangle, sine, noise, "
         "found 1"},
        {R"({"tracks": [{"notes": "| |"}]})", "music.m.tracks[0]: no notes"},
        {R"({"bpm": 5, "tracks": [{"notes": "C4"}]})",
         "music.m.bpm: expected a number in 20..400, found 5"},
        {R"({"bpm": 100})", "music.m: missing \"tracks\""},
        {R"({"tempo": 100})", "music.m.tempo: not a music field"},
    };
    for (const auto& [text, message] : bad) {
        engine::MusicLoop m;
        EXPECT_EQ(Problem(text,
                          [&](const engine::JsonReader& r, const nlohmann::json& j) {
                              return engine::ReadMusicLoop(r, j, "music.m", m);
                          }),
                  std::string("s.json: ") + message)
            << text;
    }
}

}  // namespace
