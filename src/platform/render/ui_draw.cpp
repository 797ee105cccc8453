/*
 * Collects a frame of UI as vertices, indices and batches. Each public draw call packs its kind,
 * size and one parameter into the shape vector and ends in quad(), which drops what cannot be seen
 * and appends the rest to the last batch or a new one. Clear has to come first, because it sets
 * the screen rectangle that unclipped quads are tested against.
 */
#include "platform/render/ui_draw.h"

#include <algorithm>

namespace engine {

// Rectangles that do not meet give zero size, not negative: spans 0..10 and 20..30 yield x0 = 20,
// x1 = 10 and a width of 0.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.top(), b.top());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void UiDrawList::Clear(float screenWidth, float screenHeight) {
    screen_ = {0, 0, screenWidth, screenHeight};
    clips_.clear();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

// Each entry is already cut to the one below it, so the top entry alone is the clip in force and
// popping brings back the outer one.
void UiDrawList::PushClip(const PixelRect& r) {
    clips_.push_back(clips_.empty() ? Intersect(screen_, r) : Intersect(clips_.back(), r));
}

void UiDrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void UiDrawList::Rounded(const PixelRect& r, const glm::vec4& color, float cornerRadius) {
    quad(r, {0, 0}, {1, 1}, color, {0.0f, r.w, r.h, std::max(0.0f, cornerRadius)}, {}, false);
}

void UiDrawList::Sprite(const PixelRect& r, int spriteId, const glm::vec4& color) {
    quad(r, {0, 0}, {1, 1}, color, {2.0f, r.w, r.h, static_cast<float>(spriteId)}, {}, false);
}

void UiDrawList::Glyph(const PixelRect& r, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color) {
    quad(r, uv0, uv1, color, {1.0f, r.w, r.h, 0.0f}, {}, false);
}

void UiDrawList::Wipe(const PixelRect& r, const glm::vec4& color, float radius, glm::vec2 centre,
                      float softness) {
    // A fully open wipe draws nothing at all.
    if (radius >= 1.0f) return;
    quad(r, {0, 0}, {1, 1}, color, {3.0f, r.w, r.h, 0.0f}, {radius, centre.x, centre.y, softness},
         false);
}

void UiDrawList::Picture(const PixelRect& r, const glm::vec4& color) {
    quad(r, {0, 0}, {1, 1}, color, {4.0f, r.w, r.h, 0.0f}, {}, true);
}

void UiDrawList::quad(const PixelRect& r, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color,
                      const glm::vec4& shape, const glm::vec4& extra, bool picture) {
    if (r.empty() || color.a <= 0.0f) return;
    const bool clipped = !clips_.empty();
    const PixelRect area = clipped ? clips_.back() : screen_;
    if (Intersect(area, r).empty()) return;

    // Only the last batch may grow, which preserves draw order: quads under clip A, then
    // unclipped, then under A again make three batches. A change of the picture flag splits in the
    // same way.
    if (batches_.empty() || batches_.back().clipped != clipped ||
        (clipped && !(batches_.back().clip == area)) || batches_.back().picture != picture) {
        batches_.push_back({static_cast<uint32_t>(indices_.size()), 0, clipped,
                            clipped ? area : PixelRect{}, picture});
    }
    // Indices count from the start of the whole vertex list, so the second quad has base 4 and
    // uses 4, 5, 6 and 4, 6, 7.
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({{r.x, r.y}, {uv0.x, uv0.y}, color, shape, extra});
    vertices_.push_back({{r.right(), r.y}, {uv1.x, uv0.y}, color, shape, extra});
    vertices_.push_back({{r.right(), r.top()}, {uv1.x, uv1.y}, color, shape, extra});
    vertices_.push_back({{r.x, r.top()}, {uv0.x, uv1.y}, color, shape, extra});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches_.back().indexCount += 6;
}

}  // namespace engine
