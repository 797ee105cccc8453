/*
 * Gives a person a random look and a starting liking when it is enabled, then answers the calls an
 * interview makes on it. Player calls LookPlayer once its own turn is finished; that picks a
 * turning direction and starts OnTurn, a sequence that waits frame by frame until the person faces
 * the player. A change of liking is passed on to the NpcLike meter if there is one.
 * OnEnd_Interview takes the person out of contact, and OnLeave hides it and moves its car.
 */
#include "game/npc.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/tq_config.h"
#include "game/npc_like.h"
#include "platform/animation/animator.h"
#include "platform/assets/component_registry.h"
#include "platform/character/character_customization.h"
#include "platform/device/log.h"
#include "platform/device/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "shell/game_sounds.h"
#include "world/reaction.h"
#include "world/template_copy.h"
#include "world/turning.h"
#include "world/vehicle.h"

TALKISLE_COMPONENT(Npc);

Npc* Npc::OnCreate() {
    return CopyTemplateWith<Npc>("Npc", "Npc");
}

void Npc::StepEnable() {
    _ani = object().GetComponent<engine::Animator>();
    _CharCustomization = object().GetComponent<engine::CharacterCustomization>();
    // 5 in 11 people are men.
    const bool male = engine::Random::Range(0, 11) < 5;
    if (_CharCustomization) {
        _CharCustomization->SelectPreset(male ? "Male" : "Female");
        _CharCustomization->Randomize();
    }
    likeable(static_cast<float>(engine::Random::Range(3, 6)));
}

void Npc::likeable(float value) {
    // The raw argument is compared with the clamped store: with 10 stored, a value of 12 gets past
    // this test, is clamped to 10 again and still refreshes the meter.
    if (value == _likeable) return;
    _likeable = std::clamp(value, 0.0f, TQConfig::MaxLikeable);
    // The meter reads the liking back through likeable(), so the new value has to be stored first.
    if (NpcLike* meter = NpcLike::Inst()) meter->OnSlideUpdate();
}

float Npc::AngleDir(const glm::vec3& fwd, const glm::vec3& targetDir, const glm::vec3& up) {
    return engine::math::SideOf(fwd, targetDir, up);
}

void Npc::LookPlayer(engine::SceneObject* tmChar) {
    if (!tmChar) return;
    const glm::vec3 targetDir = tmChar->transform.position() - transform().position();
    const std::string word =
        turning::WordFor(AngleDir(transform().forward(), targetDir, transform().up()));
    StartSequence(OnTurn(tmChar, word));
}

engine::Sequence Npc::OnTurn(engine::Ref<engine::SceneObject> tmTarget, std::string direction) {
    if (_ani) _ani->Play(turning::TurnState(direction));
    if (!tmTarget) co_return;
    // Taken once: the turn aims at where the target stood when it began.
    const glm::vec3 rel = tmTarget->transform.position() - transform().position();
    while (turning::StillTurning(transform(), rel, direction)) co_await engine::NextFrame();
    if (_ani) _ani->SetTrigger("Turned");
}

void Npc::OnTalk(bool positive) {
    if (_ani) _ani->Play(RandomReactionState(positive));
}

void Npc::OnEnd_Interview() {
    if (auto* body = object().GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    // Player::StepContact starts an interview on touching a collider whose object is tagged "Npc",
    // and Player::OnEnd_Interview lifts its guard against a second one. With this collider left
    // on, the same person could be met again.
    if (auto* collider = object().GetComponent<engine::Collider>()) collider->setEnabled(false);
}

void Npc::OnLeave() {
    object().SetActive(false);
    if (vehicle) {
        vehicle->OnMove();
        GameSounds::Effect("car");
    } else {
        engine::Log::Warning(fmt::format("\"{}\" leaves without a car", object().name));
    }
}
