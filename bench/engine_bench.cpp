// Cost of the engine's innermost paths: resuming a waiting sequence, and dispatching a
// component step. Read the time per item (the items/s counter): goals are at most 20 ns per
// resume and 100 ns per step dispatch.
#include <benchmark/benchmark.h>

#include "platform/device/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"
#include "platform/time/sequence.h"

using namespace engine;

namespace {

class Ticker : public Component {
  public:
    int ticks = 0;
    Sequence Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

class Counter : public Component {
  public:
    int enables = 0, disables = 0;
    void StepEnable() override { ++enables; }
    void StepDisable() override { ++disables; }
};

void BM_SequenceResume(benchmark::State& state) {
    FrameLoop::ResetAll();
    Log::SetQuiet(true);
    auto* ticker = SceneManager::Active().CreateObject("Ticker")->AddComponent<Ticker>();
    const int sequences = int(state.range(0));
    for (int i = 0; i < sequences; ++i) ticker->StartSequence(ticker->Tick());
    double now = 0.0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        Time::BeginFrame(1.0f / 60.0f, now);
        Scheduler::ResumeDue();
    }
    benchmark::DoNotOptimize(ticker->ticks);
    state.SetItemsProcessed(state.iterations() * sequences);
    FrameLoop::ResetAll();
}
BENCHMARK(BM_SequenceResume)->Arg(1)->Arg(100)->Arg(10000);

// Hiding and showing an object runs one disable and one enable step per component.
void BM_StepDispatch(benchmark::State& state) {
    FrameLoop::ResetAll();
    Log::SetQuiet(true);
    SceneObject* o = SceneManager::Active().CreateObject("Counters");
    const int components = int(state.range(0));
    for (int i = 0; i < components; ++i) o->AddComponent<Counter>();
    for (auto _ : state) {
        o->SetActive(false);
        o->SetActive(true);
    }
    state.SetItemsProcessed(state.iterations() * components * 2);
    FrameLoop::ResetAll();
}
BENCHMARK(BM_StepDispatch)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
