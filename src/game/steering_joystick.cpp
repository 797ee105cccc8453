/*
 * Turns stick drags and releases into the player's Move and Idle states. Both handlers leave the
 * player alone in the Interview state, and a sequence started on enable keeps the press area's
 * raycast target matched to that same test, frame by frame.
 */
#include "game/steering_joystick.h"

#include <glm/geometric.hpp>

#include "game/game_manager.h"
#include "game/player.h"
#include "platform/assets/component_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"

TALKISLE_COMPONENT(SteeringJoystick);

namespace {
bool InInterview(const Player* pc) {
    return pc && pc->state() == Player::eState::Interview;
}
}  // namespace

void SteeringJoystick::StepEnable() {
    engine::OnScreenJoystick::StepEnable();
    StartSequence(WatchInterview());
}

bool SteeringJoystick::OnStickDrag(const glm::vec2& rawInput) {
    Player* pc = GameManager::Inst()->Pc.get();
    if (InInterview(pc)) return false;
    // A drag at or under the threshold still returns true but leaves the state unchanged: a length
    // of 0.05 starts no run, 0.2 does.
    if (pc && glm::length(rawInput) > kRunThreshold) pc->state(Player::eState::Move);
    return true;
}

void SteeringJoystick::OnStickRelease() {
    Player* pc = GameManager::Inst()->Pc.get();
    if (pc && !InInterview(pc)) pc->state(Player::eState::Idle);
}

engine::Sequence SteeringJoystick::WatchInterview() {
    for (;;) {
        if (auto* pressArea = object().GetComponent<engine::Graphic>())
            pressArea->raycastTarget = !InInterview(GameManager::Inst()->Pc.get());
        co_await engine::NextFrame();
    }
}
