// A person standing about a level, waiting to be interviewed: a random look, a starting
// liking of 3 to 5 out of 10, a turn towards the player, short reactions, and the leaving in
// its car once the interview is over.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {
class Animator;
class CharacterCustomization;
}  // namespace engine

class Vehicle;

class Npc : public engine::Component {
  public:
    // Copies the template "Npc" into the scene at the template's placement.
    static Npc* OnCreate();

    float likeable() const { return _likeable; }
    // Stores `value` clamped to 0..10 and refreshes the likeability meter, unless `value`
    // equals the stored liking exactly.
    void likeable(float value);

    // Starts the turn towards `tmChar`.
    void LookPlayer(engine::SceneObject* tmChar);
    // A random pleased (true) or displeased (false) reaction.
    void OnTalk(bool positive);
    // Makes the person untouchable: kinematic body, collider off.
    void OnEnd_Interview();
    // Hides the person and sends its car away.
    void OnLeave();

    void StepEnable() override;

    // The car this person leaves in; set by the level once the cars are spawned.
    engine::Ref<Vehicle> vehicle;

  private:
    engine::Sequence OnTurn(engine::Ref<engine::SceneObject> tmTarget, std::string direction);
    static float AngleDir(const glm::vec3& fwd, const glm::vec3& targetDir, const glm::vec3& up);

    engine::Ref<engine::CharacterCustomization> _CharCustomization;
    engine::Ref<engine::Animator> _ani;
    float _likeable = 0.0f;
};
