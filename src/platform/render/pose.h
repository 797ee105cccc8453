// Procedural poses of people, derived from the animation state and its normalised time:
// a bob and leg swing while running, a hop for happy reactions, a slump and head shake for
// unhappy ones, a lean into turns, and slow breathing while standing.
#pragma once

#include <string_view>

namespace engine {

struct Pose {
    float bob = 0.0f;        // body lift, metres
    float lean = 0.0f;       // forward pitch of the upper body, radians
    float sideLean = 0.0f;   // roll towards the right (+) or left (-), radians
    float legSwing = 0.0f;   // left leg forward (+), right leg mirrored, radians
    float armSwing = 0.0f;   // left arm forward (+), right arm mirrored, radians
    float armRaise = 0.0f;   // both arms out and up, radians
    float headYaw = 0.0f;    // radians, + to the right
    float headPitch = 0.0f;  // radians, + looks down
    float breathe = 0.0f;    // torso height change, fraction
};

enum class PoseKind { Idle, Run, Happy, Unhappy, TurnLeft, TurnRight, Act };

// The kind of pose for an animation state name: "Run"; "Positive_{n}" and "Smile" (happy);
// "Negative_{n}" and "Sad" (unhappy); "Left Turn", "Right Turn"; "Act"; anything else idles.
PoseKind PoseKindOf(std::string_view state);

// The pose at `normalizedTime` (0..1 through the state; loops count on past 1) of a state,
// with `time` the seconds since start for idle motion that must not restart with each state.
Pose ComputePose(PoseKind kind, float normalizedTime, double time);

}  // namespace engine
