// The HUD counter of the player's total likes, with a heart. Hidden while the player picks
// lines; shown again to count an interview's likes in one by one with a little bump.
#pragma once

#include "core/tq_ui_base.h"
#include "platform/scene/ref.h"

namespace engine {
class Label;
class Animator;
}  // namespace engine

class MyLikes : public TQUIBase<MyLikes> {
  public:
    // Copies "UI/Likes" under the HUD node "Like".
    static MyLikes* OnCreate();

    // Re-reads the profile's total each time the counter is shown.
    void StepEnable() override;
    void StepFirstFrame() override;

    // With `update`, one more like (bump and vibration); always shows the number.
    void UpdateMyLikes(bool update);
    void OnDisplay(bool display);
    // Shows the profile's total at once, without a bump (a count-up cut short).
    void ShowStoredTotal();

  private:
    engine::Ref<engine::Label> _text;
    engine::Ref<engine::Animator> _ani;
    int _curLikes = 0;
};
