// The likeability meter on the HUD during an interview: a bar that glides to the person's
// liking at one full meter per second, and a face that smiles or frowns after each answer.
#pragma once

#include "core/tq_ui_base.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {
class Slider;
class Animator;
}  // namespace engine
class Npc;

class NpcLike : public TQUIBase<NpcLike> {
  public:
    // Copies "UI/NpcLike" under the HUD node "Likeable".
    static NpcLike* OnCreate();

    void StepEnable() override;

    // Glides the bar to the person's current liking.
    void OnSlideUpdate();
    // "Smile" or "Sad" on the face.
    void OnAnimation(bool isSmile);
    float GetSliderValue() const;

  private:
    engine::Sequence OnSliderAct();

    engine::Ref<engine::Slider> _slider;
    engine::Ref<Npc> _targetNpc;
    float _targetLike = 0.0f;
    engine::SequenceHandle _sliderAct;
    engine::Ref<engine::Animator> _ani;
};
