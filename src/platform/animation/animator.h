// The animator of a character or a widget: which state of its controller it is in and for how
// long, and the root motion of that state.
//
// Each frame's animation phase, for every running animator in order: triggers set since the
// last step take the first transition (in definition order) that leaves the current state;
// triggers that no transition takes are dropped. Then the state's time advances; its root
// motion turns the object about world up by yawRate and carries it forward along its facing
// at `speed` (through Physics::MoveCharacter, so it stays on walkable ground and out of solid
// colliders, and goes round what it runs into head-on, by the same side until the state ends); a
// state that does not loop goes to its next state (normally the default, "Idle") once its duration
// has passed.
//
// Template fields: "controller" (a key under assets/animation/, or an inline definition),
// "speed" (playback rate, 1 by default; it scales root motion too), "applyRootMotion".
// Trace: `anim` {"object","state"} on Play, `trigger` {"object","trigger"} on SetTrigger.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/component.h"

namespace engine {

class Animator : public Component {
  public:
    float speed = 1.0f;
    bool applyRootMotion = true;

    // Enters a state at its start (again, when it is the current one). An unknown state is
    // one error line naming the object and the state; the animator stays where it is.
    void Play(const std::string& state);
    // Marks a trigger for the next animation step. An unknown trigger is an error line.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);

    void SetController(std::shared_ptr<const AnimationController> controller);
    const AnimationController* controller() const { return controller_.get(); }
    bool HasState(const std::string& state) const;

    // The current state, or none without a controller.
    const AnimationState* currentState() const;
    const std::string& currentStateName() const;
    bool IsInState(const std::string& state) const { return currentStateName() == state; }
    // Seconds in the current state.
    float stateTime() const { return time_; }
    // Time in the state over its duration: 0..1 through one pass; it keeps growing while a
    // looping state repeats (its fraction is the phase of the current pass).
    float normalizedTime() const;

    // One animation step of `dt` seconds (the frame loop calls this for running animators).
    void Advance(float dt);

    void LoadFields(Fields& f) override;
    void StepEnable() override;
    void StepDisable() override;
    ~Animator() override;

  private:
    void enter(int state);
    void applyRootMotionFor(const AnimationState& s, float dt);

    std::shared_ptr<const AnimationController> controller_;
    int state_ = -1;
    float time_ = 0.0f;
    std::vector<int> pendingTriggers_;
    bool registered_ = false;
    CharacterSlide slide_;  // the way round an obstacle this run met head-on
};

}  // namespace engine
