#include "app/session.h"

#include <fmt/format.h>

#include "app/content_check.h"
#include "platform/assets/asset_root.h"
#include "platform/assets/template_store.h"
#include "platform/audio/audio.h"
#include "platform/device/log.h"
#include "platform/device/stored_settings.h"
#include "platform/device/trace.h"
#include "platform/scene/scene.h"

namespace talkisle::app {

namespace {
constexpr const char* kBootScene = "Boot";
}

bool StartGame(std::string& error) {
    // A game missing any of these could never progress: the start ends here instead.
    const auto problems = PlayableProblems(engine::AssetRoot::Get());
    if (!problems.empty()) {
        error = "talkisle: " + (engine::AssetRoot::Get() / problems.front()).string() +
                (problems.size() > 1 ? fmt::format(" (and {} more; talkisle check-data lists them)",
                                                   problems.size() - 1)
                                     : "");
        return false;
    }
    // Sounds are rendered now, before the first frame, not at the first sound.
    engine::Audio::Start();
    engine::Scene& scene = engine::SceneManager::ReplaceWith(kBootScene);
    if (!engine::TemplateStore::LoadScene(kBootScene, scene)) {
        error = "talkisle: cannot load the boot scene from " +
                engine::AssetRoot::Resolve(std::string("scenes/") + kBootScene + ".json").string();
        return false;
    }
    return true;
}

void EndGame() {
    engine::Audio::CloseDevice();
    engine::StoredSettings::Flush();
    engine::Trace::Close();
    engine::Log::Flush();
}

}  // namespace talkisle::app
