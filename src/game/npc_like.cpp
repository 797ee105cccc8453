/*
 * Shows the liking of the person being interviewed as a bar that moves smoothly to its new value.
 * StepEnable takes the person from GameManager and starts the first glide; after that Npc calls
 * OnSlideUpdate when its liking is set. OnSlideUpdate turns the liking into a share of the meter,
 * and OnSliderAct moves the slider there over the following frames.
 */
#include "game/npc_like.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/tq_config.h"
#include "game/game_manager.h"
#include "game/npc.h"
#include "game/ui_manager.h"
#include "game/window_parent.h"
#include "platform/animation/animator.h"
#include "platform/assets/component_registry.h"
#include "platform/time/clock.h"
#include "platform/ui/slider.h"

TALKISLE_COMPONENT(NpcLike);

namespace {
constexpr const char* kKey = "UI/NpcLike";
}

NpcLike* NpcLike::OnCreate() {
    engine::SceneObject* parent =
        interview::FindWindowParent(UiManager::Inst()->tmHud(), "HUD", "Likeable", kKey);
    return parent ? CopyWindow(kKey, parent) : nullptr;
}

void NpcLike::StepEnable() {
    TQUIBase<NpcLike>::StepEnable();
    _slider = object().GetComponent<engine::Slider>();
    // The person is taken once, here, so contactNpc must be set before the meter is enabled:
    // OnSlideUpdate throws without it.
    _targetNpc = GameManager::Inst()->contactNpc;
    _ani = object().GetComponentInChildren<engine::Animator>();
    OnSlideUpdate();
}

void NpcLike::OnSlideUpdate() {
    if (!_targetNpc)
        throw std::runtime_error("NpcLike: there is no person being interviewed to show");
    if (!_slider) throw std::runtime_error("UI/NpcLike: the meter has no slider on its own object");
    _targetLike = _targetNpc->likeable() / TQConfig::MaxLikeable;
    _sliderAct = StartSequence(OnSliderAct());
}

void NpcLike::OnAnimation(bool isSmile) {
    if (_ani) _ani->Play(isSmile ? "Smile" : "Sad");
}

float NpcLike::GetSliderValue() const {
    return _slider ? _slider->value() : 0.0f;
}

engine::Sequence NpcLike::OnSliderAct() {
    const double startTime = engine::Time::time();
    const float vStart = _slider->value();
    const float journeyLength = std::fabs(_targetLike - vStart);
    // Nothing to travel: the bar already shows the target.
    if (journeyLength == 0.0f) co_return;
    float fractionOfJourney = 0.0f;
    while (fractionOfJourney < 1.0f && _slider) {
        // Dividing the elapsed seconds by the distance keeps the speed the same for short and long
        // glides: from 0.3 to 0.7 the distance is 0.4, so the fraction reaches 1 after 0.4 s.
        fractionOfJourney = static_cast<float>(engine::Time::time() - startTime) / journeyLength;
        // The clamp makes a late last frame land on the target: a fraction of 1.2 still writes
        // _targetLike.
        _slider->setValue(vStart +
                          (_targetLike - vStart) * std::clamp(fractionOfJourney, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}
