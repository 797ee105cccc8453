// The UI's quads for one frame, batched for the GPU: every quad of every kind (rounded
// rectangle, glyph, sprite, wipe) shares one vertex layout and one shader, so a batch
// breaks only where the clip rectangle (a scroll view's viewport) changes. Quads wholly outside
// the clip are dropped. The lists keep their capacity, so a steady UI allocates nothing.
//
// Positions are screen pixels, origin bottom-left, y up.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/ui/rect.h"

namespace engine {

enum class UiKind { Rounded = 0, Glyph = 1, Sprite = 2, Wipe = 3 };

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 shape;  // kind, width, height, corner radius or sprite id
    glm::vec4 extra;  // wipe: radius, centre x, centre y, softness
};

struct UiBatch {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;
    Rect clip;
};

class UiQuads {
  public:
    void Clear(float screenWidth, float screenHeight);

    // Clips what follows to `r` (intersected with the clip in force) until PopClip.
    void PushClip(const Rect& r);
    void PopClip();

    void Rounded(const Rect& r, const glm::vec4& color, float cornerRadius);
    void Sprite(const Rect& r, int spriteId, const glm::vec4& color);
    void Glyph(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color);
    void Wipe(const Rect& r, const glm::vec4& color, float radius, glm::vec2 centre,
              float softness);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    size_t quadCount() const { return vertices_.size() / 4; }
    const Rect& screen() const { return screen_; }

  private:
    void quad(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color,
              const glm::vec4& shape, const glm::vec4& extra);
    Rect screen_;
    std::vector<Rect> clips_;
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiBatch> batches_;
};

}  // namespace engine
