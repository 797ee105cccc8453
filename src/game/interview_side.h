// Which of the player's shoulders the interview camera stands off. The camera follows a point
// (the player's `Shoulder`) out to one side of the player; standing it the same distance out
// to the other side shows the same two-shot mirrored. When a roof or a wall close to the lens
// would fill much of one side's view, the other side is taken; when both are about as clear,
// the template's side, so most interviews look the same.
#pragma once

#include <glm/vec3.hpp>

#include "platform/camera/orbit_camera.h"
#include "platform/scene/transform.h"

namespace interview_side {

// The template's side, and its mirror across the player's line of sight.
inline constexpr int kHome = 1, kMirrored = -1;
// How far from the lens scenery counts as covering the view, metres: a roof there fills a
// large share of the picture while the two people stand about 9 m away.
inline constexpr float kNearLens = 5.0f;
// How much more of the view (0..1) scenery must fill on the template's side before the camera
// goes round to the other.
inline constexpr float kClearerBy = 0.1f;

// Stands the camera's follow point at `home` (its local position in the template) on `side`.
void Put(engine::OrbitCamera& cam, const glm::vec3& home, int side);

// The side whose view, with `player` turned to face `personAt` as it will for the interview,
// has clearly less solid scenery near the lens; kHome when neither is clearly better. The
// camera's follow point is left on the side chosen and the player as it was.
int Choose(engine::OrbitCamera& cam, engine::Transform& player, const glm::vec3& personAt,
           const glm::vec3& home);

}  // namespace interview_side
