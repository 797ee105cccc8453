// The mixer: voices summed at their volumes, fades at every start and end, buses that glide
// (ducking) and stop, voice stealing, a full command ring, seamless loops, the limiter on the
// sum, and a Mix that never allocates, straight or through a rate converter.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/audio/peak_limiter.h"
#include "platform/audio/rate_converter.h"

namespace {

// Counts the allocations made on this thread while a CountAllocations is alive.
thread_local long* gCounting = nullptr;

struct CountAllocations {
    long count = 0;
    CountAllocations() { gCounting = &count; }
    ~CountAllocations() { gCounting = nullptr; }
};

}  // namespace

// The replacements below pair malloc with free; the compiler, seeing only the delete side
// inlined, would take them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (gCounting) ++*gCounting;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The library's sorts ask for memory without exceptions; it must come from the same place.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++*gCounting;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using engine::AudioBus;
using engine::Clip;
using engine::Mixer;
constexpr size_t kFade = Mixer::kFadeSamples;

Clip Constant(float level, size_t samples, bool loop = false) {
    return Clip{"c", std::vector<float>(samples, level), loop};
}

std::vector<float> Mix(Mixer& m, size_t frames) {
    std::vector<float> out(frames, 9.0f);  // must be overwritten
    m.Mix(out.data(), frames);
    return out;
}

// The largest jump from one sample to the next.
float LargestStep(const std::vector<float>& s) {
    float step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

TEST(Mixer, VoicesAddUpAtTheirOwnVolumes) {
    Mixer m;
    const Clip a = Constant(0.25f, 4000), b = Constant(0.5f, 4000);
    ASSERT_TRUE(m.Play(a, 1.0f, AudioBus::Effects));
    ASSERT_TRUE(m.Play(b, 0.5f, AudioBus::Effects));
    const auto out = Mix(m, 2000);
    EXPECT_EQ(m.ActiveVoices(), 2);
    EXPECT_NEAR(out[1000], 0.25f + 0.25f, 1e-5f);
    // Nothing playing is silence, not whatever the buffer held.
    Mix(m, 4000);
    EXPECT_EQ(m.ActiveVoices(), 0);
    const auto silent = Mix(m, 64);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0.0f; }));
}

TEST(Mixer, LoudClipsStartAndEndWithoutAClick) {
    Mixer m;
    const Clip full = Constant(0.8f, 3000);
    m.Play(full, 1.0f, AudioBus::Effects);
    const auto out = Mix(m, 4000);
    // A jump from silence to 0.8 in one sample is a click; the fades spread it over 5 ms.
    EXPECT_LE(LargestStep(out), 0.8f / kFade * 1.05f);
    EXPECT_LT(std::fabs(out[0]), 0.01f);
    EXPECT_LT(std::fabs(out[2999]), 0.01f);
    EXPECT_NEAR(out[1500], 0.8f, 1e-5f);
}

Clip Tone(float amplitude, float hertz, float seconds, bool loop = false) {
    std::vector<float> samples(static_cast<size_t>(seconds * engine::kAudioSampleRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(6.2831853f * hertz * float(i) / engine::kAudioSampleRate);
    return Clip{"tone", std::move(samples), loop};
}

// Effects piled on the music, as when a collect, a car and a like meet: the sum would reach
// 2.4; the limiter keeps every sample under full scale, still loud, and the music alone comes
// back untouched once they are over.
TEST(Mixer, OverlappingLoudVoicesStayUnderFullScaleAndTheMusicComesBackUntouched) {
    const Clip music = Tone(0.5f, 220.0f, 1.0f, true);
    const std::vector<Clip> effects = {Tone(0.7f, 660.0f, 0.3f), Tone(0.6f, 990.0f, 0.25f),
                                       Constant(0.6f, 8000)};
    Mixer m, reference;
    m.Play(music, 1.0f, AudioBus::Music);
    reference.Play(music, 1.0f, AudioBus::Music);
    for (const Clip& e : effects) m.Play(e, 1.0f, AudioBus::Effects);
    std::vector<float> out, alone;
    for (int buffer = 0; buffer < 130; ++buffer) {  // 1.5 s in device-sized buffers
        for (float v : Mix(m, 512)) out.push_back(v);
        for (float v : Mix(reference, 512)) alone.push_back(v);
    }
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // Under full scale by the limiter's margin: a clamp would flatten the peaks at 1.
    EXPECT_LE(peak, engine::PeakLimiter::kCeiling);
    EXPECT_GT(peak, 0.9f) << "held under full scale, not turned down";
    // The effects end by 0.3 s; well after the release the music is sample for sample its own.
    for (size_t i = 44100; i < out.size(); i += 7) ASSERT_EQ(out[i], alone[i]) << i;
}

TEST(Mixer, AQuietVoicePassesThroughTheLimiterUnchanged) {
    const Clip quiet = Tone(0.3f, 440.0f, 0.5f);
    Mixer m;
    m.Play(quiet, 1.0f, AudioBus::Effects);
    const auto out = Mix(m, quiet.samples.size());
    // Past the start's fade and before the end's, the clip itself.
    for (size_t i = kFade; i < quiet.samples.size() - kFade; ++i)
        ASSERT_NEAR(out[i], quiet.samples[i], 1e-6f) << i;
}

TEST(Mixer, MusicDucksAndComesBackWhileEffectsKeepTheirLevel) {
    Mixer m;
    const Clip music = Constant(0.4f, 1000, true), effect = Constant(0.1f, 200000);
    m.Play(music, 1.0f, AudioBus::Music);
    m.Play(effect, 1.0f, AudioBus::Effects);
    EXPECT_NEAR(Mix(m, 1000)[999], 0.5f, 1e-5f);
    m.SetBusGain(AudioBus::Music, 0.25f, 0.1f);  // 4410 samples
    const auto gliding = Mix(m, 4410 + 100);
    EXPECT_LE(LargestStep(gliding), 0.001f);
    EXPECT_NEAR(gliding[2205], 0.1f + 0.4f * (1.0f + 0.25f) / 2.0f, 0.005f);  // half way
    EXPECT_NEAR(gliding.back(), 0.1f + 0.1f, 1e-4f);
    m.SetBusGain(AudioBus::Music, 1.0f, 0.0f);  // at once means over the short fade
    Mix(m, kFade);
    EXPECT_NEAR(Mix(m, 10)[5], 0.5f, 1e-4f);
}

TEST(Mixer, StoppingABusFadesItsVoicesOutAndFreesThem) {
    Mixer m;
    const Clip music = Constant(0.5f, 500, true), effect = Constant(0.2f, 100000);
    m.Play(music, 1.0f, AudioBus::Music);
    m.Play(effect, 1.0f, AudioBus::Effects);
    Mix(m, 1000);
    m.StopBus(AudioBus::Music, 0.05f);
    const auto out = Mix(m, 4000);
    EXPECT_LE(LargestStep(out), 0.5f / 2205 * 1.1f);
    EXPECT_NEAR(out.back(), 0.2f, 1e-5f);
    EXPECT_EQ(m.ActiveVoices(), 1);
}

TEST(Mixer, AFullSetOfVoicesGivesWayToTheEffectNearestItsEnd) {
    Mixer m;
    std::vector<Clip> clips;
    clips.reserve(Mixer::kVoices + 1);
    const Clip music = Constant(0.01f, 100, true);
    m.Play(music, 1.0f, AudioBus::Music);  // a loop never ends, so it is never taken
    for (int i = 0; i < Mixer::kVoices - 1; ++i)
        clips.push_back(Constant(0.01f, 10000 + 1000 * static_cast<size_t>(i)));
    for (const Clip& c : clips) m.Play(c, 1.0f, AudioBus::Effects);
    Mix(m, 100);
    ASSERT_EQ(m.ActiveVoices(), Mixer::kVoices);
    // The newcomer takes the shortest clip's voice: once the 10000-sample clip would have
    // ended, the other voices, the newcomer and the music still play.
    const Clip newcomer = Constant(0.01f, 50000);
    m.Play(newcomer, 1.0f, AudioBus::Effects);
    Mix(m, 10500);
    EXPECT_EQ(m.ActiveVoices(), Mixer::kVoices);
    Mix(m, 10000);  // the next shortest ones end now; the newcomer goes on
    EXPECT_EQ(m.ActiveVoices(), Mixer::kVoices - 10);
}

TEST(Mixer, AFullCommandRingRefusesAndTheNextBufferEmptiesIt) {
    Mixer m;
    const Clip c = Constant(0.0f, 10);
    for (int i = 0; i < Mixer::kCommands; ++i) ASSERT_TRUE(m.Play(c, 1.0f, AudioBus::Effects));
    EXPECT_FALSE(m.Play(c, 1.0f, AudioBus::Effects));
    EXPECT_FALSE(m.SetBusGain(AudioBus::Music, 0.5f, 1.0f));
    Mix(m, 1);
    EXPECT_TRUE(m.Play(c, 1.0f, AudioBus::Effects));
    const Clip empty{"empty", {}, false};
    EXPECT_FALSE(m.Play(empty, 1.0f, AudioBus::Effects));
}

TEST(Mixer, ALoopRunsOnSeamlessly) {
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.5f * std::sin(float(i) * 0.0062832f);
    const Clip loop{"loop", ramp, true};
    Mixer m;
    m.Play(loop, 1.0f, AudioBus::Music);
    const auto out = Mix(m, 3500);
    EXPECT_EQ(m.ActiveVoices(), 1);
    for (size_t i = 1000; i < 3500; i += 37) EXPECT_NEAR(out[i], ramp[i % 1000], 1e-6f) << i;
}

TEST(Mixer, MixingNeverAllocates) {
    {
        CountAllocations counter;  // the hook counts, or this test could not fail
        auto p = std::make_unique<int>(1);
        EXPECT_EQ(counter.count, 1);
    }
    const Clip music = Constant(0.1f, 777, true), effect = Constant(0.2f, 3000);
    std::vector<float> out(512);
    Mixer m;
    engine::RateConverter at48k(48000);  // a browser that will not run at the mixer's rate
    CountAllocations counter;
    m.Play(music, 1.0f, AudioBus::Music);
    for (int buffer = 0; buffer < 200; ++buffer) {
        if (buffer % 3 == 0) m.Play(effect, 0.7f, AudioBus::Effects);
        if (buffer == 50) m.SetBusGain(AudioBus::Music, 0.35f, 0.4f);
        if (buffer == 150) m.StopBus(AudioBus::Music, 0.2f);
        if (buffer % 2 == 0)
            m.Mix(out.data(), out.size());
        else
            at48k.Fill(m, out.data(), out.size());
    }
    EXPECT_EQ(counter.count, 0);
}

}  // namespace
