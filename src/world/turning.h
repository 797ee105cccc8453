// Side tests shared by the player's and the people's turns. The turn animations rotate the
// characters; these only tell which way to turn and when the facing has swung past the target.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/scene/math.h"
#include "platform/scene/transform.h"

namespace turning {

inline constexpr const char* kLeft = "Left";
inline constexpr const char* kRight = "Right";

// The turn's direction word for a side test result (-1 left, 1 right, 0 neither): "Left" only
// for a target on the left, so a target straight ahead or behind turns right.
inline std::string WordFor(float side) {
    return side == -1.0f ? kLeft : kRight;
}

// True while the facing of `self` has not yet swung past `rel` (the target's offset taken at
// the start of the turn) in the turn's direction.
inline bool StillTurning(const engine::Transform& self, const glm::vec3& rel,
                         const std::string& word) {
    const float c = engine::math::Cross(self.forward(), rel).y;
    return word == kLeft ? c < 0.0f : c > 0.0f;
}

// The animation state of a turn: "Left Turn" or "Right Turn".
inline std::string TurnState(const std::string& word) {
    return word + " Turn";
}

}  // namespace turning
