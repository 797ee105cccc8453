// Shows the animation state of a HUD or window element on the element itself, since the UI
// draws no character poses: while a listed state plays, the element's image takes that
// state's sprite (the meter's face smiles or frowns) and its size swells and settles once
// over the state (a star pops in, the likes counter bumps).
//
//   { "type": "UiStatePose", "sprites": { "Sad": "sad" }, "pulse": { "Act": 0.35 } }
//
// The animator is the first one on the element or above it; the image is the element's own.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
}  // namespace engine

class UiStatePose : public engine::Component {
  public:
    // Sprite per state; other states show the image's own sprite.
    std::map<std::string, std::string> sprites;
    // Swell per state: the size grows by this fraction halfway through the state.
    std::map<std::string, float> pulse;

    void StepEnable() override;
    void StepDisable() override;
    void LoadFields(engine::Fields& fields) override;

    // Applies the animator's current state (the running sequence does this every frame).
    void Apply();

  private:
    engine::Sequence Follow();

    engine::Ref<engine::Animator> _ani;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::RectTransform> _rect;
    std::string _baseSprite;
    glm::vec2 _baseSize{0.0f};
};
