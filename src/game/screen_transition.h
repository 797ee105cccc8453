// The level-change screen wipe, on the in-game canvas: a circle that closes onto the player,
// lets the game open the next level while the screen is covered, and opens again around the
// new player. It drives the float parameters "Radius" (0 closed .. 1 open), "Center_X" and
// "Center_Y" of the material of the canvas's full-screen image "SceneTransition".
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

class ScreenTransition : public engine::Component {
  public:
    // Takes the screen size, the canvas rectangle and the wipe image; starts open.
    void StepFirstFrame() override;

    // Starts OnAction(isStart) on this component.
    void OnActivate(bool isStart);
    // The whole wipe: wait 0.5 s, centre on the player, step the radius by one unit per
    // second to 1 (opening) or 0 (closing). A closing wipe then raises the level, waits 1 s,
    // starts the opening wipe and asks for the new level's guide.
    engine::Sequence OnAction(bool isStart);
    // Start radius and circle centre of a wipe, from the player's place on the screen.
    void GetCharacterPosition();

    float radius() const { return _radius; }

    static constexpr const char* kRadius = "Radius";
    static constexpr const char* kCenterX = "Center_X";
    static constexpr const char* kCenterY = "Center_Y";

  private:
    void SetParam(const char* name, float value, bool trace = true);

    bool _isStarting = false;
    engine::Ref<engine::SceneObject> _goTarget;
    engine::Ref<engine::Image> _imgScreen;
    engine::Ref<engine::RectTransform> _rect;
    float _screen_h = 0.0f;
    float _screen_w = 0.0f;
    float _radius = 1.0f;
};
