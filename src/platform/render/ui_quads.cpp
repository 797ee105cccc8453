/*
 * Builds the quad lists that UiPainter fills. The draw calls encode their kind as the first shape
 * component and share quad(), which tests against the current clip or the screen, opens a batch if
 * the clip state changed, and then writes geometry. Clear sets the screen rectangle and must
 * precede drawing.
 */
#include "platform/render/ui_quads.h"

#include <algorithm>

namespace engine {

// Also drops clips still on the stack, so an unmatched PushClip does not reach the next frame.
void UiQuads::Clear(float screenWidth, float screenHeight) {
    screen_ = {0, 0, screenWidth, screenHeight};
    clips_.clear();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

// Clips nest by intersection: x 0..100 followed by 50..150 leaves 50..100.
void UiQuads::PushClip(const Rect& r) {
    clips_.push_back(clips_.empty() ? screen_.Intersect(r) : clips_.back().Intersect(r));
}

void UiQuads::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void UiQuads::Rounded(const Rect& r, const glm::vec4& color, float cornerRadius) {
    quad(r, {0, 0}, {1, 1}, color, {0.0f, r.width, r.height, std::max(0.0f, cornerRadius)}, {});
}

void UiQuads::Sprite(const Rect& r, int spriteId, const glm::vec4& color) {
    quad(r, {0, 0}, {1, 1}, color, {2.0f, r.width, r.height, static_cast<float>(spriteId)}, {});
}

void UiQuads::Glyph(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color) {
    quad(r, uv0, uv1, color, {1.0f, r.width, r.height, 0.0f}, {});
}

void UiQuads::Wipe(const Rect& r, const glm::vec4& color, float radius, glm::vec2 centre,
                   float softness) {
    // A fully open wipe draws nothing at all.
    if (radius >= 1.0f) return;
    quad(r, {0, 0}, {1, 1}, color, {3.0f, r.width, r.height, 0.0f},
         {radius, centre.x, centre.y, softness});
}

void UiQuads::quad(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color,
                   const glm::vec4& shape, const glm::vec4& extra) {
    // Rejecting before the batch step means no batch is created without indices.
    if (r.Empty() || color.a <= 0.0f) return;
    const bool clipped = !clips_.empty();
    const Rect area = clipped ? clips_.back() : screen_;
    if (area.Intersect(r).Empty()) return;

    // The clip rectangle matters only while clipped; unclipped batches store an empty one.
    if (batches_.empty() || batches_.back().clipped != clipped ||
        (clipped && !(batches_.back().clip == area))) {
        batches_.push_back(
            {static_cast<uint32_t>(indices_.size()), 0, clipped, clipped ? area : Rect{}});
    }
    // Taken before the four pushes, so it names this quad's first corner.
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({{r.x, r.y}, {uv0.x, uv0.y}, color, shape, extra});
    vertices_.push_back({{r.xMax(), r.y}, {uv1.x, uv0.y}, color, shape, extra});
    vertices_.push_back({{r.xMax(), r.yMax()}, {uv1.x, uv1.y}, color, shape, extra});
    vertices_.push_back({{r.x, r.yMax()}, {uv0.x, uv1.y}, color, shape, extra});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches_.back().indexCount += 6;
}

}  // namespace engine
