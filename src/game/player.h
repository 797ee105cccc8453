// The character the user steers around the island: by touching the ground (it runs to the
// touched point, shown by a marker) or by the on-screen joystick (the stick turns it, the run
// animation carries it). Walking into a person starts the interview: the player stops, the
// interview camera takes over, both turn to face each other and the greeting picker opens. A
// touch on someone still to be met runs to their feet, whatever ground lies behind them.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {
class Animator;
struct Ray;
struct RaycastHit;
}  // namespace engine

class Npc;
class TouchPoint;

class Player : public engine::Component {
  public:
    enum class eState { Idle = 0, Move = 1, Interview = 2 };

    static constexpr float kArrivalDistance = 0.3f;   // a touched point counts as reached
    static constexpr uint32_t kGroundMask = 1u << 8;  // touches hit walkable ground only

    // Copies the template "Player" into the scene.
    static Player* OnCreate();

    eState state() const { return _state; }
    // Enters a state: "Idle" for Idle and Interview, "Run" for Move (with joystick steering
    // the stick then turns the player while it stays in Move). Setting the current state does
    // nothing.
    void state(eState value);

    // Touch steering on and off (the debug panel switches steering modes).
    void OnSet_moveTouch();
    void OnDisable_moveTouch();

    // Keys steer as the stick does, in either steering mode: while `axes` (x right, y up, as
    // Keyboard::Steering gives them) is not zero the player runs the way it points, in world
    // axes; back to zero, it stops. Nothing happens during an interview.
    void OnKeyboardSteer(glm::vec2 axes);

    // A random pleased (true) or displeased (false) reaction.
    void OnTalk(bool positive);
    // The interview is over: a new contact may start the next one.
    void OnEnd_Interview();

    void StepEnable() override;
    void StepDisable() override;
    void StepContact(engine::Collider& other) override;

    bool isContact() const { return _isContact; }
    Npc* targetNpc() const { return _targetNpc.get(); }
    TouchPoint* touchPoint() const { return _touchPoint.get(); }

  private:
    // Start-touch handler of touch steering; `time` is not used.
    void Move(glm::vec2 screenPosition, float time);
    // The person still to be met whose body the tap's ray meets first, before the `ground` it
    // meets (if any), unless that ground lies under them already.
    static const Npc* PersonInFront(const engine::Ray& ray, const engine::RaycastHit* ground);
    engine::Sequence OnMove_byJoystick();
    engine::Sequence OnMove_byKeys();
    engine::Sequence OnMove_toTouchPoint(glm::vec3 touchPoint);
    engine::Sequence OnTurn(engine::Ref<engine::SceneObject> tmTarget, std::string direction);
    static float AngleDir(const glm::vec3& fwd, const glm::vec3& targetDir, const glm::vec3& up);
    // Swings the facing part of the way towards `direction`, faster on longer frames.
    void TurnTowards(const glm::vec3& direction);
    void Play(const std::string& animState);

    eState _state = eState::Idle;
    engine::Ref<engine::Animator> _ani;
    glm::vec3 _input{0.0f};
    engine::SequenceHandle _moveToTarget;
    engine::SequenceHandle _moveByStick;
    bool _moveByStickStarted = false;
    engine::SequenceHandle _moveByKeys;
    bool _keysSteer = false;
    glm::vec3 _keysInput{0.0f};
    engine::Ref<TouchPoint> _touchPoint;
    float _turnSpeed = 10.0f;
    bool _isContact = false;
    engine::Ref<Npc> _targetNpc;
};
