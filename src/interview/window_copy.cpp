/*
 * Resolves the node a window goes under and throws std::runtime_error when the layer or node is
 * absent, so the reference it returns always names an existing node.
 */
#include "interview/window_copy.h"

namespace interview {

engine::SceneObject& FindWindowParent(engine::SceneObject* layer, const std::string& layerName,
                                      const std::string& path, const std::string& key) {
    if (!layer) throw std::runtime_error(fmt::format("{}: the UI layer \"{}\" is not there", key, layerName));
    if (path.empty()) return *layer;
    engine::SceneObject* parent = layer->FindChild(path);
    if (!parent)
        throw std::runtime_error(fmt::format("{}: no node \"{}\" under the UI layer \"{}\"", key, path, layerName));
    return *parent;
}

}  // namespace interview
