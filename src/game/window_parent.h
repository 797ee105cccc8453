// Where a conversation or HUD window goes: a node under one of the UI root's layers.
#pragma once

#include <string>

namespace engine {
class SceneObject;
}

namespace interview {

// The node at `path` under `layer` (the layer itself for an empty path). Nothing, with one
// log line naming the window's template `key`, when the layer or the node is not there.
engine::SceneObject* FindWindowParent(engine::SceneObject* layer, const char* layerName,
                                      const std::string& path, const std::string& key);

}  // namespace interview
