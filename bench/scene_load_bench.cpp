// The two halves of switching from the boot scene to "InGame": parsing the scene file, which
// runs on the loader thread while the loading screen keeps drawing, and activation, which
// runs in one frame on the main thread (building the objects and running their steps) and so
// is the frame the player may see hitch.
#include <benchmark/benchmark.h>

#include "platform/assets/asset_root.h"
#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace {

void setUp() {
    engine::Log::SetQuiet(true);
    engine::AssetRoot::Set(TALKISLE_SOURCE_DIR "/assets");
}

void BM_ParseInGameOnTheLoaderThread(benchmark::State& state) {
    setUp();
    const std::string path = engine::TemplateStore::ScenePath("InGame");
    for (auto _ : state) {
        std::string error;
        auto scene = engine::TemplateStore::ParseSceneFile("InGame", path, error);
        if (!scene) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_ParseInGameOnTheLoaderThread)->Unit(benchmark::kMicrosecond);

void BM_ActivateInGameInOneFrame(benchmark::State& state) {
    setUp();
    std::string error;
    auto parsed = engine::TemplateStore::ParseSceneFile(
        "InGame", engine::TemplateStore::ScenePath("InGame"), error);
    if (!parsed) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::FrameLoop::ResetAll();
        engine::SceneManager::ReplaceWith("Boot").CreateObject("Loading");
        state.ResumeTiming();
        engine::Scene& scene = engine::SceneManager::ReplaceWith("InGame");
        engine::TemplateStore::InstantiateScene(*parsed, scene);
    }
    engine::FrameLoop::ResetAll();
}
BENCHMARK(BM_ActivateInGameInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
