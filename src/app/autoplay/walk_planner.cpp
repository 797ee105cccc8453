#include "app/autoplay/walk_planner.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <limits>

#include "platform/camera/ray.h"
#include "platform/physics/physics.h"

namespace talkisle::app {

namespace {

// The player's body: half its width, and the height at which it meets obstacles.
constexpr float kHalfWidth = 0.3f;
constexpr float kBodyHeight = 0.6f;
// Rays start just outside the player's own body.
constexpr float kStartAhead = 0.35f;
// Waypoints are looked for on rings around the player.
constexpr float kRings[] = {2.5f, 4.0f, 6.0f};
constexpr int kDirections = 16;
// A waypoint that leaves the goal blocked counts as this much farther.
constexpr float kBlockedPenalty = 100.0f;

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

bool ClearWalk(glm::vec3 from, glm::vec3 to, float stopShort) {
    const glm::vec3 flat = Flat(to - from);
    const float length = glm::length(flat) - stopShort;
    if (length <= kStartAhead) return true;
    const glm::vec3 dir = glm::normalize(flat);
    const glm::vec3 side(dir.z, 0.0f, -dir.x);
    for (float offset : {-kHalfWidth, 0.0f, kHalfWidth}) {
        const glm::vec3 origin =
            from + glm::vec3(0.0f, kBodyHeight, 0.0f) + dir * kStartAhead + side * offset;
        if (engine::Physics::Raycast(engine::Ray(origin, dir), length - kStartAhead,
                                     engine::Physics::kAllLayers, false))
            return false;
    }
    return true;
}

bool OnGround(glm::vec3 point, uint32_t groundMask) {
    const engine::Ray down(point + glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f));
    return static_cast<bool>(engine::Physics::Raycast(down, 10.0f, groundMask, false));
}

std::optional<glm::vec3> DetourPoint(glm::vec3 at, glm::vec3 goal, uint32_t groundMask) {
    std::optional<glm::vec3> best;
    float bestScore = std::numeric_limits<float>::max();
    for (float radius : kRings) {
        for (int i = 0; i < kDirections; ++i) {
            const float angle = glm::radians(360.0f * float(i) / float(kDirections));
            const glm::vec3 point = at + glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * radius;
            if (!OnGround(point, groundMask) || !ClearWalk(at, point)) continue;
            float score = glm::length(Flat(goal - point));
            if (!ClearWalk(point, goal, 1.0f)) score += kBlockedPenalty;
            if (score < bestScore) {
                bestScore = score;
                best = point;
            }
        }
    }
    return best;
}

}  // namespace talkisle::app
