// Vector and rotation helpers for the world frame, on glm.
//
// The world is left-handed with y up, +z forward and +x right (see transform.h). In that frame
// a positive rotation about +y turns +z towards +x, that is to the right seen from above, and
// (forward x toTarget) . up > 0 means the target lies to the right. glm's own quaternion and
// vector maths does not depend on handedness; only view and projection matrices do, and those
// are built with glm's LH functions in the camera module.
#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::math {

inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// a x b = (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x).
inline glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b) {
    return glm::cross(a, b);
}
inline float Dot(const glm::vec3& a, const glm::vec3& b) {
    return glm::dot(a, b);
}
inline float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b);
}
inline float SqrLength(const glm::vec3& v) {
    return glm::dot(v, v);
}

// Unit vector along v; the zero vector for a (near) zero or non-finite v, never NaN.
inline glm::vec3 Normalize(const glm::vec3& v) {
    const float len = std::sqrt(glm::dot(v, v));
    if (!(len > 1e-5f) || !std::isfinite(len)) return glm::vec3(0.0f);
    return v / len;
}

// The vector with its vertical component removed.
inline glm::vec3 Flatten(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

// Rotation whose local +z points along `forward` and whose local +y is as close to `up` as
// possible. A zero forward gives the identity; a forward parallel to `up` picks another up so
// the result stays a valid rotation.
inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp) {
    const glm::vec3 f = Normalize(forward);
    if (SqrLength(f) == 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 u = Normalize(up);
    if (SqrLength(u) == 0.0f || std::abs(glm::dot(f, u)) > 0.9999f)
        u = std::abs(f.z) < 0.9f ? kForward : kRight;
    return glm::normalize(glm::quatLookAtLH(f, u));
}

// Normalised linear interpolation of rotations along the shorter way; t is clamped to 0..1.
inline glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    const glm::quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                      a.z + (b.z - a.z) * t);
    const float len = glm::length(q);
    return len > 1e-8f ? q / len : a;
}

// Rotation of `degrees` about world up; positive turns right.
inline glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kUp);
}

// Heading of a direction about world up in degrees, 0 along +z, 90 along +x.
inline float YawOf(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// -1 when `targetDir` lies left of `fwd` (seen along `up`), 1 when right, 0 when neither
// (straight ahead, behind, or not a number).
inline float SideOf(const glm::vec3& fwd, const glm::vec3& targetDir, const glm::vec3& up = kUp) {
    const float d = glm::dot(glm::cross(fwd, targetDir), up);
    if (d > 0.0f) return 1.0f;
    if (d < 0.0f) return -1.0f;
    return 0.0f;
}

// a + (b - a) * t with t clamped to 0..1: a t of 1 or more gives b exactly.
inline float Lerp(float a, float b, float t) {
    if (t >= 1.0f) return b;  // exactly, whatever the rounding of a + (b - a)
    if (t <= 0.0f) return a;
    return a + (b - a) * t;
}

// Equal within a relative tolerance of one millionth (with a small floor near zero).
inline bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, 1.1920929e-7f * 8.0f);
}

}  // namespace engine::math
