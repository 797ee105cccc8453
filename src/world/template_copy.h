// Copying a world template and taking its root component, with one log line when either is
// missing (the template store names a missing template), so a broken content file names
// itself instead of crashing the level.
#pragma once

#include <string>

#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/scene/scene_object.h"

// Copies the template `key` as a root of the active scene and returns its root's T. When the
// template is missing, or its root carries no T, logs one line, removes the copy and returns
// nothing.
template <class T>
T* CopyTemplateWith(const std::string& key, const char* component) {
    engine::SceneObject* copy = engine::TemplateStore::Copy(key);
    if (!copy) return nullptr;
    T* found = copy->GetComponent<T>();
    if (!found) {
        engine::Log::Errorf("templates/{}.json: root has no {} component", key, component);
        engine::Destroy(copy);
    }
    return found;
}
