// Vector and rotation helpers for the world frame, on glm.
//
// The world is left-handed with y up, +z forward and +x right (see transform.h). In that frame
// a positive rotation about +y turns +z towards +x, that is to the right seen from above, and
// (forward x toTarget) . up > 0 means the target lies to the right. glm's own quaternion and
// vector maths does not depend on handedness; only view and projection matrices do, and those
// are built here (ViewMatrix, PerspectiveMatrix) with glm's LH functions: a camera looks along
// its local +z, and clip depth runs -1..1 (OpenGL).
#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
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

// Spherical interpolation of rotations along the shorter way (constant angular speed); t is
// clamped to 0..1.
inline glm::quat Slerp(const glm::quat& a, glm::quat b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

// The same for points, t clamped to 0..1.
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    if (t >= 1.0f) return b;
    if (t <= 0.0f) return a;
    return a + (b - a) * t;
}

// Rotation from angles in degrees about x, y and z: roll about z first, then pitch about x,
// then yaw about y (so (0, 90, 0) faces +x and (30, 0, 0) looks down by 30 degrees).
inline glm::quat Euler(const glm::vec3& degrees) {
    return glm::angleAxis(glm::radians(degrees.y), kUp) *
           glm::angleAxis(glm::radians(degrees.x), kRight) *
           glm::angleAxis(glm::radians(degrees.z), kForward);
}

// The angles Euler() takes for `q`, each in 0..360; at straight up or down the roll is 0.
inline glm::vec3 EulerDegrees(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
    const float sinPitch = -m[2][1];
    float x, y, z;
    if (std::abs(sinPitch) > 0.99999f) {
        x = std::copysign(glm::half_pi<float>(), sinPitch);
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sinPitch);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    auto wrap = [](float radians) {
        float d = std::fmod(glm::degrees(radians), 360.0f);
        if (d < 0.0f) d += 360.0f;
        return d >= 359.9995f ? 0.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

// World-to-eye matrix of a camera at `position` with `rotation`: eye space has +z ahead, +x
// right and +y up, like the world.
inline glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    const glm::vec3 fwd = rotation * kForward;
    return glm::lookAtLH(position, position + fwd, rotation * kUp);
}

// Eye-to-clip matrix: vertical field of view in degrees, width over height, clip depth -1..1.
inline glm::mat4 PerspectiveMatrix(float fovDegrees, float aspect, float nearPlane,
                                   float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, nearPlane, farPlane);
}

}  // namespace engine::math
