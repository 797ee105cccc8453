// SceneLoadManager: loads a scene by name in the background and lets it take over as soon as
// it is ready, logging "loading" while it loads. Being a manager, it outlives the switch.
//
//   auto* m = SceneLoadManager::Inst();
//   m->StartSequence(m->LoadScene("InGame"));
#pragma once

#include <memory>
#include <string>

#include "core/g_singleton_mono.h"
#include "platform/scene/scene_loader.h"

class SceneLoadManager : public GSingletonMono<SceneLoadManager> {
  public:
    float timeElapsed = 0.0f;
    std::shared_ptr<engine::SceneLoadOperation> async_operation;

    engine::Sequence LoadScene(std::string strSceneName);
};
