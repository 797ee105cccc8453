/*
 * Runs a background scene load as a coroutine that checks progress once per frame and releases
 * activation when it reaches 0.9.
 */
#include "shell/scene_load_manager.h"

#include "platform/assets/component_registry.h"
#include "platform/device/log.h"
#include "platform/time/clock.h"

TALKISLE_COMPONENT(SceneLoadManager);

namespace {
constexpr float kSceneReady = 0.9f;
}  // namespace

engine::Sequence SceneLoadManager::LoadScene(std::string strSceneName) {
    // This run polls its own load, also if a later call replaces async_operation.
    std::shared_ptr<engine::SceneLoadOperation> load = engine::SceneLoader::LoadAsync(strSceneName);
    // Published for others to look at; the loop below keeps to its own pointer.
    async_operation = load;
    load->allowSceneActivation = false;
    timeElapsed = 0.0f;
    if (load->isDone()) co_return;
    co_await engine::NextFrame();
    for (;;) {
        timeElapsed += engine::Time::deltaTime();
        if (load->progress() < kSceneReady)
            engine::Log::Info("loading");
        else
            load->allowSceneActivation = true;
        // Releasing activation does not end the run, which goes on frame by frame until the load
        // reports that it is done.
        if (load->isDone()) co_return;
        co_await engine::NextFrame();
    }
}
