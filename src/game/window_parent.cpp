/*
 * Resolves the node a window is to be placed under, returning null after one log line when the
 * layer or the path is missing, so a caller has only to test the result.
 */
#include "game/window_parent.h"

#include "platform/device/log.h"
#include "platform/scene/scene_object.h"

namespace interview {

engine::SceneObject* FindWindowParent(engine::SceneObject* layer, const char* layerName,
                                      const std::string& path, const std::string& key) {
    if (!layer) {
        engine::Log::Errorf("{}: the UI layer \"{}\" is not there", key, layerName);
        return nullptr;
    }
    if (path.empty()) return layer;
    engine::SceneObject* parent = layer->FindChild(path);
    if (!parent)
        engine::Log::Errorf("{}: no node \"{}\" under the UI layer \"{}\"", key, path, layerName);
    return parent;
}

}  // namespace interview
