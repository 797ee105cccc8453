/*
 * Copies the animator's current state onto a UI element as a sprite and a size. Enabling records
 * the element's own sprite and size, and Apply computes from those recorded values, so repeated
 * frames do not compound the swell. A sequence reapplies the state each frame, and disabling puts
 * the recorded values back.
 */
#include "game/ui_state_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "platform/animation/animator.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

TALKISLE_COMPONENT(UiStatePose);

namespace {
// Reads {"State": value, ...}; entries of the wrong kind are reported and skipped.
template <class T>
void ReadStateMap(engine::Fields& fields, const char* key, std::map<std::string, T>& out) {
    const nlohmann::json* map = fields.raw(key);
    if (!map) return;
    if (!map->is_object()) {
        fields.error(key, "expected an object keyed by animation state");
        return;
    }
    for (const auto& [state, value] : map->items()) {
        // Testing the kind first keeps get from throwing on a mismatched entry; integers pass for
        // a float map too.
        const bool fits = std::is_arithmetic_v<T> ? value.is_number() : value.is_string();
        if (fits)
            out[state] = value.template get<T>();
        else
            fields.error(key, "the entry for \"" + state + "\" has the wrong kind of value");
    }
}
}  // namespace

void UiStatePose::LoadFields(engine::Fields& fields) {
    ReadStateMap(fields, "sprites", sprites);
    ReadStateMap(fields, "pulse", pulse);
}

void UiStatePose::StepEnable() {
    _ani = object().GetComponentInParent<engine::Animator>();
    _image = object().GetComponent<engine::Image>();
    _rect = object().GetComponent<engine::RectTransform>();
    // The base values have to be read before Apply, which overwrites both.
    if (_image) _baseSprite = _image->sprite;
    if (_rect) _baseSize = _rect->sizeDelta;
    Apply();
    StartSequence(Follow());
}

void UiStatePose::StepDisable() {
    // A hidden element comes back at rest.
    if (_image) _image->sprite = _baseSprite;
    if (_rect) _rect->sizeDelta = _baseSize;
}

void UiStatePose::Apply() {
    static const std::string kNoState;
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
            // The sine rises from 0 to 1 and falls back, so a pulse of 0.35 on a width of 100
            // gives 135 at t = 0.5 and 100 again at the end. A looping state's time runs past 1,
            // and the clamp holds the element at rest from then on.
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
