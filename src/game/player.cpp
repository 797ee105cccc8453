#include "game/player.h"

#include <algorithm>

#include "core/user_manager.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/npc.h"
#include "game/select_talk.h"
#include "platform/animation/animator.h"
#include "platform/assets/component_registry.h"
#include "platform/camera/camera.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/shapes.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "shell/game_sounds.h"
#include "shell/haptics.h"
#include "world/input_manager.h"
#include "world/reaction.h"
#include "world/template_copy.h"
#include "world/touch_point.h"
#include "world/turning.h"

TALKISLE_COMPONENT(Player);

Player* Player::OnCreate() {
    return CopyTemplateWith<Player>("Player", "Player");
}

void Player::Play(const std::string& animState) {
    if (_ani) _ani->Play(animState);
}

void Player::state(eState value) {
    if (value == _state) return;
    _state = value;
    if (value != eState::Move) {
        Play("Idle");
        return;
    }
    Play("Run");
    if (UserManager::Inst()->UseJoystick()) {
        _moveByStick = StartSequence(OnMove_byJoystick());
        _moveByStickStarted = true;
    }
}

void Player::StepEnable() {
    state(eState::Idle);
    _ani = object().GetComponent<engine::Animator>();
    if (!UserManager::Inst()->UseJoystick()) OnSet_moveTouch();
    GameManager::Inst()->OnSetCamTarget(&object());
}

void Player::StepDisable() {
    if (UserManager::IsValid() && UserManager::Inst()->UseJoystick()) return;
    OnDisable_moveTouch();
}

void Player::OnSet_moveTouch() {
    InputManager::Inst()->OnStartTouch.Add(this, &Player::Move);
}

void Player::OnDisable_moveTouch() {
    StopSequence(_moveToTarget);
    // At shutdown the manager may be gone already, and with it the subscription.
    if (InputManager::IsValid()) InputManager::Inst()->OnStartTouch.Remove(this, &Player::Move);
}

void Player::Move(glm::vec2 screenPosition, float /*time*/) {
    if (_state == eState::Interview) return;
    Haptics::Inst()->Impact(0);
    engine::Camera* cam = GameManager::Inst()->mainCam();
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(screenPosition);
    const engine::RaycastHit hit =
        engine::Physics::Raycast(ray, engine::Physics::kUnlimited, kGroundMask);
    const bool onGround = hit && hit.collider;
    // A person standing nearer the camera covers the ground behind them: the tap meant them.
    const Npc* person = PersonInFront(ray, onGround ? &hit : nullptr);
    if (!onGround && !person) return;
    GameSounds::Effect("tap");
    state(eState::Move);
    StopSequence(_moveToTarget);
    // To their feet: the run ends on contact, as walking into them does.
    _moveToTarget =
        StartSequence(OnMove_toTouchPoint(person ? person->transform().position() : hit.point));
}

const Npc* Player::PersonInFront(const engine::Ray& ray, const engine::RaycastHit* ground) {
    const ::Level* level = GameManager::Inst()->Level();
    if (!level) return nullptr;
    const Npc* nearest = nullptr;
    const engine::Collider* nearestBody = nullptr;
    float nearestDistance = ground ? ground->distance : engine::Physics::kUnlimited;
    for (const auto& person : level->npcList()) {
        if (!person) continue;
        // A person met already has the body switched off and cannot be walked into.
        const auto* body = person->object().GetComponent<engine::Collider>();
        if (!body || body->isTrigger || !body->isActiveAndEnabled()) continue;
        float d;
        glm::vec3 normal;
        if (!engine::physics::Cast(body->WorldShape(), ray, nearestDistance, d, normal)) continue;
        nearest = person.get();
        nearestBody = body;
        nearestDistance = d;
    }
    if (!nearest || !ground) return nearest;
    // Ground met within their footprint is walked into as it is: the point stays as tapped.
    const engine::physics::Aabb box = nearestBody->WorldShape().Bounds();
    const float footprint = std::max(box.max.x - box.min.x, box.max.z - box.min.z) * 0.5f;
    const float off =
        engine::math::Distance(engine::math::Flatten(ground->point),
                               engine::math::Flatten(nearest->transform().position()));
    return off <= footprint ? nullptr : nearest;
}

engine::Sequence Player::OnMove_toTouchPoint(glm::vec3 touchPoint) {
    if (_touchPoint) engine::Destroy(&_touchPoint->object());
    _touchPoint = TouchPoint::OnCreate(touchPoint);
    // Measured before the turn of each step, so the player stops one step after it came
    // within reach.
    float dist = engine::math::Distance(transform().position(), touchPoint);
    while (dist > kArrivalDistance) {
        dist = engine::math::Distance(transform().position(), touchPoint);
        TurnTowards(engine::math::Normalize(touchPoint - transform().position()));
        co_await engine::NextFrame();
    }
    state(eState::Idle);
}

namespace {
// Stick and key runs have no tap on the ground to hear: footsteps instead, one a stride.
constexpr float kStride = 0.35f;
void Footsteps(float& sinceStep) {
    sinceStep += engine::Time::deltaTime();
    if (sinceStep < kStride) return;
    sinceStep -= kStride;
    GameSounds::Effect("step");
}
}  // namespace

engine::Sequence Player::OnMove_byJoystick() {
    float sinceStep = 0.0f;
    while (_state == eState::Move) {
        engine::OnScreenJoystick* stick = GameManager::Inst()->joystick();
        _input = stick ? glm::vec3(stick->Horizontal(), 0.0f, stick->Vertical()) : glm::vec3(0.0f);
        // The stick steers in world axes: right is +x, up is +z, whatever the camera shows.
        if (engine::math::SqrLength(_input) >= 1e-10f) TurnTowards(_input);
        Footsteps(sinceStep);
        co_await engine::NextFrame();
    }
}

void Player::OnKeyboardSteer(glm::vec2 axes) {
    if (_state == eState::Interview) return;
    if (axes.x == 0.0f && axes.y == 0.0f) {
        if (!_keysSteer) return;
        _keysSteer = false;
        StopSequence(_moveByKeys);
        state(eState::Idle);
        return;
    }
    _keysInput = glm::vec3(axes.x, 0.0f, axes.y);
    if (_keysSteer) return;
    _keysSteer = true;
    // Keys take over from a run to a touched point.
    StopSequence(_moveToTarget);
    if (_state != eState::Move) {
        // Not through state(): with joystick steering that would start the stick's run too.
        _state = eState::Move;
        Play("Run");
    }
    _moveByKeys = StartSequence(OnMove_byKeys());
}

engine::Sequence Player::OnMove_byKeys() {
    float sinceStep = 0.0f;
    while (_state == eState::Move) {
        TurnTowards(_keysInput);
        Footsteps(sinceStep);
        co_await engine::NextFrame();
    }
    // A contact ended the run: keys still held start a new one after the interview.
    _keysSteer = false;
}

void Player::TurnTowards(const glm::vec3& direction) {
    const glm::quat target = engine::math::LookRotation(direction, engine::math::kUp);
    const float t = std::clamp(engine::Time::deltaTime() * _turnSpeed, 0.0f, 1.0f);
    transform().setRotation(engine::math::Nlerp(transform().rotation(), target, t));
}

float Player::AngleDir(const glm::vec3& fwd, const glm::vec3& targetDir, const glm::vec3& up) {
    return engine::math::SideOf(fwd, targetDir, up);
}

void Player::StepContact(engine::Collider& other) {
    if (other.object().tag != "Npc" || _isContact) return;
    Npc* npc = other.object().GetComponent<Npc>();
    if (!npc) return;
    GameManager* gm = GameManager::Inst();
    _isContact = true;
    state(eState::Interview);
    _targetNpc = npc;
    gm->contactNpc = npc;
    if (_moveByStickStarted && gm->joystick()) {
        gm->joystick()->OnStickUP();
        StopSequence(_moveByStick);
    }
    // The run stops here; the marker is left to expire.
    StopSequence(_moveToTarget);
    const glm::vec3 toNpc = npc->transform().position() - transform().position();
    const std::string word =
        turning::WordFor(AngleDir(transform().forward(), toNpc, transform().up()));
    gm->ActiveInterviewCam(true);
    StartSequence(OnTurn(&npc->object(), word));
}

engine::Sequence Player::OnTurn(engine::Ref<engine::SceneObject> tmTarget, std::string direction) {
    Play(turning::TurnState(direction));
    // Deliberately the quaternion's y, not the yaw angle: the framing players know (docs/names.md).
    GameManager::Inst()->OnAdjustCam(transform().rotation().y);
    if (!tmTarget) co_return;
    // Taken once: the turn aims at where the person stood when it began.
    const glm::vec3 rel = tmTarget->transform.position() - transform().position();
    while (turning::StillTurning(transform(), rel, direction)) co_await engine::NextFrame();
    // The level closes this frame: a picker opened now would face nobody in the next level.
    if (object().destroyPending()) co_return;
    if (_ani) _ani->SetTrigger("Turned");
    if (_targetNpc) _targetNpc->LookPlayer(&object());
    SelectTalk::OnCreate(true);
}

void Player::OnTalk(bool positive) {
    Play(RandomReactionState(positive));
}

void Player::OnEnd_Interview() {
    _isContact = false;
}
