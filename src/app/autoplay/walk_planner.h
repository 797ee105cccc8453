// How the bot finds its way to a person, as a player would by looking at the island: straight
// there when nothing stands in the way, else along the shortest way round the obstacles (huts,
// fences, ponds, cars, other people), tapping the farthest point of that way it can walk to in
// a straight line.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class SceneObject;
}

namespace talkisle::app {

// The point to walk to next, in a straight line, on the way from `at` to within `reach` of
// `goal`: `goal` itself when the way is clear, else the farthest point of the shortest way
// round that can be walked to straight. `walker` (the player) is not an obstacle to itself.
// Nothing when no way is found.
std::optional<glm::vec3> NextWaypoint(glm::vec3 at, glm::vec3 goal, uint32_t groundMask,
                                      float reach, const engine::SceneObject& walker);

}  // namespace talkisle::app
