// Copying a world template and taking its root component, with one log line when either is
// missing, so a broken content file names itself instead of crashing the level.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "platform/assets/asset_root.h"
#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/scene/scene_object.h"

// Names a template that could not be copied, once per file however many copies are asked for.
// A file that is there but broken was already named, with the place, by the template store.
inline void ReportUncopiedTemplate(const std::string& key) {
    static std::set<std::string> reported;
    const std::filesystem::path file = engine::AssetRoot::Resolve("templates/" + key + ".json");
    if (std::filesystem::exists(file) || !reported.insert(file.string()).second) return;
    engine::Log::Errorf("templates/{}.json: template not found", key);
}

// Copies the template `key` as a root of the active scene and returns its root's T. When the
// template is missing, or its root carries no T, logs one line, removes the copy and returns
// nothing.
template <class T>
T* CopyTemplateWith(const std::string& key, const char* component) {
    engine::SceneObject* copy = engine::TemplateStore::Copy(key);
    if (!copy) {
        ReportUncopiedTemplate(key);
        return nullptr;
    }
    T* found = copy->GetComponent<T>();
    if (!found) {
        engine::Log::Errorf("templates/{}.json: root has no {} component", key, component);
        engine::Destroy(copy);
    }
    return found;
}
