// Cost of the engine's innermost paths: resuming a waiting sequence, dispatching a component
// step, and reading a world position down a chain of parents. Read the time per item (the
// items/s counter): goals are at most 20 ns per resume and 100 ns per step dispatch.
#include <benchmark/benchmark.h>

#include "platform/device/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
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

// World position of the last object of a chain of `depth` parents, read 16 times a frame (as
// the renderer, the physics and the cameras each read it) after the chain's root moved once.
void BM_WorldPositionDownAChain(benchmark::State& state) {
    FrameLoop::ResetAll();
    Log::SetQuiet(true);
    SceneObject* root = SceneManager::Active().CreateObject("Root");
    SceneObject* leaf = root;
    for (int i = 1; i < int(state.range(0)); ++i) {
        SceneObject* child = SceneManager::Active().CreateObject("Child");
        child->SetParent(leaf, false);
        child->transform.setRotation(glm::quat(glm::vec3(0.0f, 0.1f * float(i), 0.0f)));
        leaf = child;
    }
    constexpr int kReads = 16;
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        root->transform.setPosition({x, 0.0f, 0.0f});
        for (int r = 0; r < kReads; ++r) benchmark::DoNotOptimize(leaf->transform.position());
    }
    state.SetItemsProcessed(state.iterations() * kReads);
    FrameLoop::ResetAll();
}
BENCHMARK(BM_WorldPositionDownAChain)->Arg(1)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
