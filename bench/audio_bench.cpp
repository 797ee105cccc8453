// The sound's costs: reading the bank, rendering its effects (what a window run does before its
// first frame) and its music loop (at the in-game start), and mixing one device buffer with every
// voice busy (what the audio thread does every 11.6 ms; the sum, 0.85, keeps the master bus's
// limiter at work on every sample).
//   build/bench/audio_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_bank.h"
#include "platform/device/log.h"

namespace {

const char* kBank = TALKISLE_SOURCE_DIR "/assets/audio/sounds.json";

void BM_ReadBank(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    for (auto _ : state) {
        engine::SoundBank bank;
        benchmark::DoNotOptimize(bank.Load(kBank));
    }
}
BENCHMARK(BM_ReadBank)->Unit(benchmark::kMicrosecond);

// Before a window run's first frame.
void BM_ReadAndRenderTheEffects(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    for (auto _ : state) {
        engine::SoundBank bank;
        bank.Load(kBank);
        bank.RenderEffects();
        benchmark::DoNotOptimize(bank.Effect("pick"));
    }
}
BENCHMARK(BM_ReadAndRenderTheEffects)->Unit(benchmark::kMillisecond);

// At the in-game start, when the music is first played.
void BM_RenderTheMusic(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    for (auto _ : state) {
        engine::SoundBank fresh;
        fresh.Load(kBank);
        benchmark::DoNotOptimize(fresh.RenderMusic("island"));
    }
}
BENCHMARK(BM_RenderTheMusic)->Unit(benchmark::kMillisecond);

void BM_ReadAndRenderEverySound(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    for (auto _ : state) {
        engine::SoundBank bank;
        bank.Load(kBank);
        bank.RenderAll();
        benchmark::DoNotOptimize(bank.Music("island"));
    }
}
BENCHMARK(BM_ReadAndRenderEverySound)->Unit(benchmark::kMillisecond);

void BM_MixABufferWithEveryVoiceBusy(benchmark::State& state) {
    const engine::Clip music{"m", std::vector<float>(44100, 0.1f), true};
    // Looped, so no voice ends however long the benchmark runs.
    const engine::Clip effect{"e", std::vector<float>(44100, 0.1f), true};
    engine::Mixer mixer;
    mixer.Play(music, 1.0f, engine::AudioBus::Music);
    for (int i = 1; i < engine::Mixer::kVoices; ++i)
        mixer.Play(effect, 0.5f, engine::AudioBus::Effects);
    std::vector<float> out(512);
    for (auto _ : state) {
        mixer.Mix(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    // Every voice was heard: the music at 0.1 and fifteen effects at half of 0.1.
    state.counters["voices"] = mixer.ActiveVoices();
    state.counters["level"] = out.back();
}
BENCHMARK(BM_MixABufferWithEveryVoiceBusy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
