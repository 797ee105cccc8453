/*
 * Keeps a UI element's image and size in step with the state of the animator on it or above it.
 * LoadFields fills two maps keyed by state name; StepEnable saves the element's resting look,
 * applies the current state at once and starts a per-frame sequence. Since Apply starts from the
 * saved look, a state with no entry in a map shows the resting sprite or size.
 */
#include "interview/ui_state_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/animation/animator.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

TALKISLE_COMPONENT(UiStatePose);

void UiStatePose::LoadFields(engine::Fields& fields) {
    if (const nlohmann::json* s = fields.raw("sprites")) {
        if (!s->is_object()) {
            fields.error("sprites", "expected an object of state: sprite");
        } else {
            for (const auto& [state, sprite] : s->items())
                if (sprite.is_string())
                    sprites[state] = sprite.get<std::string>();
                else
                    fields.error("sprites", "the sprite of \"" + state + "\" is not a text");
        }
    }
    if (const nlohmann::json* p = fields.raw("pulse")) {
        if (!p->is_object()) {
            fields.error("pulse", "expected an object of state: fraction");
        } else {
            for (const auto& [state, amount] : p->items())
                if (amount.is_number())
                    pulse[state] = amount.get<float>();
                else
                    fields.error("pulse", "the swell of \"" + state + "\" is not a number");
        }
    }
}

void UiStatePose::StepEnable() {
    _ani = object().GetComponentInParent<engine::Animator>();
    _image = object().GetComponent<engine::Image>();
    _rect = object().GetComponent<engine::RectTransform>();
    if (_image) _baseSprite = _image->sprite;
    if (_rect) _baseSize = _rect->sizeDelta;
    Apply();
    StartSequence(Follow());
}

// Restoring matters for the next StepEnable too: it records whatever is on the element, so a
// swollen size left behind would become the new base.
void UiStatePose::StepDisable() {
    // A hidden element comes back at rest.
    if (_image) _image->sprite = _baseSprite;
    if (_rect) _rect->sizeDelta = _baseSize;
}

void UiStatePose::Apply() {
    static const std::string kNoState;
    // Without an animator the name is empty; the static string gives the reference something that
    // outlives the call.
    const std::string& state = _ani ? _ani->currentStateName() : kNoState;
    if (_image) {
        auto it = sprites.find(state);
        _image->sprite = it != sprites.end() ? it->second : _baseSprite;
    }
    if (_rect) {
        auto it = pulse.find(state);
        float swell = 1.0f;
        if (it != pulse.end() && _ani) {
            const float t = std::clamp(_ani->normalizedTime(), 0.0f, 1.0f);
            // A pulse of 0.2 a quarter of the way through the state gives 1 + 0.2 * 0.707, about
            // 1.14 times the base size.
            swell += it->second * std::sin(std::numbers::pi_v<float> * t);
        }
        _rect->sizeDelta = _baseSize * swell;
    }
}

engine::Sequence UiStatePose::Follow() {
    for (;;) {
        co_await engine::NextFrame();
        Apply();
    }
}
