/*
 * Turns an animation state's name into a pose kind, and a kind with its times into the offsets of
 * a simple body. ComputePose keeps no state: `normalizedTime` drives the movement of a state,
 * while `time` drives breathing and the idle sway.
 */
#include "platform/render/pose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

// Case matters, and the prefixes accept any ending, such as a number. Names not listed here fall
// back to Idle.
PoseKind PoseKindOf(std::string_view state) {
    if (state == "Run") return PoseKind::Run;
    if (state.starts_with("Positive") || state == "Smile") return PoseKind::Happy;
    if (state.starts_with("Negative") || state == "Sad") return PoseKind::Unhappy;
    if (state == "Left Turn") return PoseKind::TurnLeft;
    if (state == "Right Turn") return PoseKind::TurnRight;
    if (state == "Act") return PoseKind::Act;
    return PoseKind::Idle;
}

Pose ComputePose(PoseKind kind, float normalizedTime, double time) {
    constexpr float pi = glm::pi<float>();
    // Parts a case does not set keep the defaults of Pose.
    Pose p;
    // Breathing never stops, so switching states does not make the body jump.
    p.breathe = 0.012f * static_cast<float>(std::sin(time * 2.2));
    float t = normalizedTime;
    switch (kind) {
        case PoseKind::Idle:
            p.armSwing = 0.04f * static_cast<float>(std::sin(time * 1.3));
            break;
        case PoseKind::Run: {
            // Two strides per loop of the run state; the body lifts on each stride.
            float phase = 2.0f * pi * 2.0f * (t - std::floor(t));
            // The fraction of t makes the run loop. At t = 0.125 the phase is pi / 2: bob 0.07,
            // legs 0.6, arms -0.7, so arms swing against legs.
            p.bob = 0.07f * std::abs(std::sin(phase));
            p.legSwing = 0.6f * std::sin(phase);
            p.armSwing = -0.7f * std::sin(phase);
            p.lean = 0.16f;
            break;
        }
        case PoseKind::Happy:
        case PoseKind::Act: {
            // Clamping holds the last pose after the state has ended. Each sine here is zero at u
            // = 0 and u = 1, so the gesture starts and ends at rest; the hops peak at 0.25 and
            // 0.75.
            float u = std::clamp(t, 0.0f, 1.0f);
            // Two little hops with arms up, settling at the end.
            p.bob = 0.22f * std::abs(std::sin(2.0f * pi * u));
            p.armRaise = (kind == PoseKind::Happy ? 2.2f : 1.2f) * std::sin(pi * u);
            p.legSwing = 0.15f * std::sin(4.0f * pi * u);
            p.headPitch = -0.15f * std::sin(pi * u);
            break;
        }
        case PoseKind::Unhappy: {
            float u = std::clamp(t, 0.0f, 1.0f);
            // Rises from 0 to 1 at the middle and falls back, so the three head shakes swell and
            // die away.
            float envelope = std::sin(pi * u);
            p.lean = -0.12f * envelope;
            p.headYaw = 0.45f * std::sin(6.0f * pi * u) * envelope;
            p.headPitch = 0.25f * envelope;
            p.armRaise = -0.1f * envelope;
            break;
        }
        case PoseKind::TurnLeft:
        case PoseKind::TurnRight: {
            float u = std::clamp(t, 0.0f, 1.0f);
            // Mirrors lean and head yaw for the two directions; the leg step is the same for both.
            float side = kind == PoseKind::TurnRight ? 1.0f : -1.0f;
            p.sideLean = 0.08f * side * std::sin(pi * u);
            p.legSwing = 0.3f * std::sin(2.0f * pi * u);
            p.headYaw = 0.3f * side * std::sin(pi * u);
            break;
        }
    }
    return p;
}

}  // namespace engine
