// TemplateInstance: places a ready-built template in a scene by its key instead of repeating
// the tree in the scene file. When the component is created it copies the template under its
// own object, once; the copy's steps run as for any copy.
//
// Template fields:
//   "key"   the template key, e.g. "UI/Cheat"
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace engine {

class TemplateInstance : public Component {
  public:
    std::string key;
    // The copy, once made.
    Ref<SceneObject> instance;

    void StepCreate() override;
    void LoadFields(Fields& fields) override;
};

}  // namespace engine
