// The screen wipe's coverage, as the UI shader computes it (kept here on the CPU for tests and
// for anyone who needs to know whether a point is hidden).
//
// A wipe image hides everything outside a circle around (Center_X, Center_Y), both in the
// image's normalised coordinates. "Radius" 1 is fully open (nothing hidden, whatever the
// centre), 0 fully closed (everything hidden); between, the circle's radius grows so that
// radius 1 would reach every corner of the image from any centre inside it, with a soft edge.
#pragma once

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine::wipe {

// Width of the soft edge in normalised image units.
constexpr float kSoftness = 0.035f;

// 0 = visible, 1 = hidden, at image point `uv` (0..1 each way).
inline float Coverage(glm::vec2 uv, float radius, glm::vec2 centre, float soft = kSoftness) {
    if (radius >= 1.0f) return 0.0f;
    float r = radius * (1.41421356f + soft);
    float d = glm::length(uv - centre);
    // smoothstep(r - soft, r, d), as GLSL defines it
    float t = std::clamp((d - (r - soft)) / soft, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace engine::wipe
