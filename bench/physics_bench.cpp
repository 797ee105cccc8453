// Cost of the physics step and of ray casts as the number of colliders grows. The step should
// grow linearly: the time per collider (see the items/s counter) stays flat from 100 to 10000.
#include <benchmark/benchmark.h>

#include "platform/device/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

using namespace engine;

namespace {
// A level-like spread: colliders on a square grid two units apart, every fourth a trigger,
// each touching its neighbours.
void populate(int count) {
    FrameLoop::ResetAll();
    Log::SetQuiet(true);
    const int side = 1;
    int perRow = 1;
    while (perRow * perRow < count) ++perRow;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = SceneManager::Active().CreateObject("C");
        o->transform.setLocalPosition(
            {float(i % perRow) * 2.0f, 0.0f, float(i / perRow) * 2.0f * side});
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = 1.05f;
        c->isTrigger = i % 4 == 0;
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    populate(int(state.range(0)));
    Physics::Step();
    for (auto _ : state) Physics::Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["contacts"] = double(Physics::ContactCount());
    FrameLoop::ResetAll();
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    populate(int(state.range(0)));
    SceneObject* ground = SceneManager::Active().CreateObject("Ground");
    ground->layer = Physics::kWalkableLayer;
    ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
    Physics::Step();
    float x = 0;
    for (auto _ : state) {
        x = x > 50 ? 0 : x + 0.37f;
        RaycastHit hit = Physics::Raycast(Ray({x, 20, x}, {0, -1, 0}), Physics::kUnlimited,
                                          Physics::LayerMask(Physics::kWalkableLayer));
        benchmark::DoNotOptimize(hit.distance);
    }
    FrameLoop::ResetAll();
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
