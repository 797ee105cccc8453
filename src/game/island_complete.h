// The short celebration when the last person of an island has been collected: "Island
// complete!" and a burst of confetti, over the popup layer. It plays inside the half second
// the closing wipe waits and the second it takes to close, and then goes away by itself.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "core/tq_ui_base.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {
class Image;
}

class IslandComplete : public TQUIBase<IslandComplete> {
  public:
    // Shorter than the wipe's wait and close, so it is gone before the next island opens.
    static constexpr float kDuration = 1.4f;
    static constexpr int kPieces = 48;

    // Copies "UI/IslandComplete" under the popup layer.
    static IslandComplete* OnCreate();

    void StepEnable() override;
    void StepFirstFrame() override;

  private:
    struct Piece {
        engine::Ref<engine::Image> image;
        glm::vec2 velocity{0.0f};
    };
    engine::Sequence OnCelebrate();

    std::vector<Piece> _pieces;
};
