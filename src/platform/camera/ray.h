// A ray in world space: an origin and a unit direction. Cameras make them from screen points;
// the physics casts them against colliders.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Ray() = default;
    // Normalises `dir`; a zero direction becomes +z.
    Ray(const glm::vec3& o, const glm::vec3& dir) : origin(o) {
        const float len = glm::length(dir);
        direction = len > 1e-8f ? dir / len : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
