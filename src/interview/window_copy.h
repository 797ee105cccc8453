// Copies a window template under its parent node and hands back the window component, the
// common creation pattern of the conversation and HUD windows. A missing template, parent or
// component is an error naming the template key, raised to the caller.
#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "platform/assets/template_store.h"
#include "platform/scene/scene_object.h"

namespace interview {

// The node at `path` under `layer` (the layer itself for an empty path); throws when absent.
engine::SceneObject& FindWindowParent(engine::SceneObject* layer, const std::string& layerName,
                                      const std::string& path, const std::string& key);

template <class T>
T& CopyWindow(const std::string& key, engine::SceneObject& parent) {
    engine::SceneObject* copy = engine::TemplateStore::Copy(key, &parent);
    if (!copy) throw std::runtime_error(fmt::format("template \"{}\" is missing or broken", key));
    T* window = copy->GetComponent<T>();
    if (!window) {
        engine::Destroy(copy);
        throw std::runtime_error(fmt::format("template \"{}\" has no window component on its root", key));
    }
    return *window;
}

}  // namespace interview
