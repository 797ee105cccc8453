// An axis-aligned rectangle: position of its lower-left corner and its size, y up. UI
// geometry uses it in canvas units and in screen pixels (origin bottom-left).
#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMax(glm::vec2 min, glm::vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }

    // Edges included on the lower-left, excluded on the upper-right, so neighbouring cells
    // never both contain a point.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    bool Empty() const { return width <= 0.0f || height <= 0.0f; }
    // The overlap of two rectangles (empty, size 0, when they do not meet).
    Rect Intersect(const Rect& o) const {
        glm::vec2 lo = glm::max(min(), o.min());
        glm::vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return MinMax(lo, hi);
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
