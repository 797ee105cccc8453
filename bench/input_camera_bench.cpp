// Per-frame costs of input actions and cameras: one pointer event through an action map of
// three actions (the game's touch map), and one cameras phase with a brain over a number of
// running virtual cameras (the game runs two or three).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/follow_camera.h"
#include "platform/device/log.h"
#include "platform/input/input_action.h"
#include "platform/input/pointer.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

using namespace engine;

namespace {

const char* kDefinition = R"js({ "name": "Bench", "maps": [ { "name": "Touch",
  "actions": [ { "name": "Any", "type": "pass-through" }, { "name": "Press", "type": "button" },
               { "name": "Position", "type": "value" } ],
  "bindings": [ { "action": "Position", "path": "<Touchscreen>/primaryTouch/position" },
                { "action": "Position", "path": "<Mouse>/position" },
                { "action": "Any", "path": "<Pointer>/press" },
                { "action": "Press", "path": "<Touchscreen>/primaryTouch/press",
                  "interactions": "press(behavior=pressAndRelease)" },
                { "action": "Press", "path": "<Mouse>/leftButton" } ] } ] })js";

// Frames of press, move and release, each with one handler per phase reading the position.
void BM_PointerEventThroughActions(benchmark::State& state) {
    FrameLoop::ResetAll();
    Log::SetQuiet(true);
    auto controls = InputActionCollection::FromJson(kDefinition, "bench");
    InputAction& press = controls->FindAction("Press");
    InputAction& position = controls->FindAction("Position");
    float sink = 0.0f;
    press.started.Subscribe(
        [&](const InputAction::CallbackContext&) { sink += position.ReadValue<glm::vec2>().x; });
    press.canceled.Subscribe([&](const InputAction::CallbackContext& c) { sink += float(c.time); });
    controls->Enable();
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        Pointers::Press(PointerDevice::Touch, {x, 10});
        Pointers::Move(PointerDevice::Touch, {x, 20});
        Pointers::Release(PointerDevice::Touch, {x, 20});
        FrameLoop::Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 3);  // pointer events
    controls.reset();
    FrameLoop::ResetAll();
}
BENCHMARK(BM_PointerEventThroughActions)->Unit(benchmark::kMicrosecond);

// A frame of the cameras phase: every virtual camera follows its moving target, the brain
// blends between the two highest (priorities swap every frame, so a blend starts each frame).
void BM_CameraFrame(benchmark::State& state) {
    FrameLoop::ResetAll();
    Log::SetQuiet(true);
    SceneObject* main = SceneManager::Active().CreateObject("Main");
    main->AddComponent<Camera>();
    main->AddComponent<CameraBrain>();
    SceneObject* target = SceneManager::Active().CreateObject("Target");
    std::vector<FollowCamera*> cams;
    for (int i = 0; i < state.range(0); ++i) {
        auto* v = SceneManager::Active().CreateObject("V")->AddComponent<FollowCamera>();
        v->follow = Ref<SceneObject>(target);
        v->lookAt = Ref<SceneObject>(target);
        v->damping = 0.3f;
        v->priority = i;
        cams.push_back(v);
    }
    for (auto _ : state) {
        target->transform.translate({0.01f, 0.0f, 0.0f});
        if (cams.size() > 1) std::swap(cams[0]->priority, cams[1]->priority);
        FrameLoop::Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations());
    FrameLoop::ResetAll();
}
BENCHMARK(BM_CameraFrame)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
