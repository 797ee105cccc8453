// How the bot finds its way to a person as a player would by looking: straight there when
// nothing stands in the way, else to a point beside the obstacle from which the way is clear
// (or at least that is nearer), then on from there.
#pragma once

#include <glm/vec3.hpp>
#include <cstdint>
#include <optional>

namespace talkisle::app {

// True when a body as wide as the player can walk in a straight line from `from` towards `to`
// without meeting a solid obstacle, stopping `stopShort` before `to` (the person's own body).
bool ClearWalk(glm::vec3 from, glm::vec3 to, float stopShort = 0.0f);

// True when walkable ground of `groundMask` lies under `point`.
bool OnGround(glm::vec3 point, uint32_t groundMask);

// A point on the ground near `at` to walk to first on the way to `goal`, when the straight way
// is blocked: reachable in a straight line, preferably with a clear way on to the goal, and
// as near the goal as that allows. Nothing when no point around is reachable.
std::optional<glm::vec3> DetourPoint(glm::vec3 at, glm::vec3 goal, uint32_t groundMask);

}  // namespace talkisle::app
