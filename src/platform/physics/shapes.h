// World-space collision shapes and the geometry between them: bounds, overlap tests, ray casts
// and the horizontal push that moves a character's body out of an obstacle. Used by the
// physics world; colliders turn their settings into one of these each step.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/camera/ray.h"

namespace engine::physics {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

struct Shape {
    enum class Kind { Swept, Box };
    Kind kind = Kind::Swept;
    // Swept: the points within `radius` of the segment a..b (a sphere when a == b, a capsule
    // otherwise).
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
    // Box: centre, orthonormal axes (columns) and half extents along them.
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.0f};

    static Shape Sphere(const glm::vec3& c, float r);
    static Shape Capsule(const glm::vec3& a, const glm::vec3& b, float r);
    static Shape Box(const glm::vec3& c, const glm::mat3& axes, const glm::vec3& half);

    Aabb Bounds() const;
    // Centre of the shape (midpoint of the segment, or the box centre).
    glm::vec3 Middle() const;
    Shape Moved(const glm::vec3& offset) const;
};

// True when the shapes touch or overlap.
bool Overlap(const Shape& s, const Shape& t);

// Nearest entry of the ray into the shape within maxDistance; a ray that starts inside the
// shape does not hit it. On a hit, `distance` and the outward `normal` are set.
bool Cast(const Shape& s, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal);

// The horizontal offset (y = 0) that moves `body` (a swept shape) out of `obstacle`; zero when
// they do not overlap. `fallback` is the direction to use when the centres coincide.
glm::vec3 HorizontalPushOut(const Shape& body, const Shape& obstacle, const glm::vec3& fallback);

// Geometry helpers, exposed for tests.
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);
// Closest points c1 on p1..q1 and c2 on p2..q2.
void ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2);
// Closest point of the box to `p` (p itself when inside).
glm::vec3 ClosestOnBox(const Shape& box, const glm::vec3& p);
// Parameter t in 0..1 of the point of a..b nearest to the box, and the squared distance there.
float SegmentBoxClosest(const Shape& box, const glm::vec3& a, const glm::vec3& b,
                        float& sqrDistance);

}  // namespace engine::physics
