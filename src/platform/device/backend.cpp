/*
 * Runs one frame through a backend's hooks and converts pointer positions and frame times to
 * engine units. RunFrame gives the same delta to BeforeStep and to the frame loop, and skips the
 * step once PumpEvents says the run is over. The headless backend never ends a run itself.
 */
#include "platform/device/backend.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "platform/device/screen.h"
#include "platform/time/frame_loop.h"

namespace engine {

bool Backend::RunFrame() {
    if (!PumpEvents()) return false;
    float delta = NextDelta();
    BeforeStep(delta);
    FrameLoop::Step(delta);
    return Present();
}

namespace {
class HeadlessBackend final : public Backend {
  public:
    // A zero or negative step or size selects the default.
    explicit HeadlessBackend(const BackendOptions& o)
        : step_(o.fixedStep > 0.0f ? o.fixedStep : 1.0f / 60.0f) {
        Screen::SetSize(o.width > 0 ? o.width : 1080, o.height > 0 ? o.height : 1920);
    }
    const char* name() const override { return "headless"; }
    bool PumpEvents() override { return true; }
    float NextDelta() override { return step_; }
    bool Present() override { return true; }

  private:
    float step_;
};
}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options) {
    return std::make_unique<HeadlessBackend>(options);
}

glm::vec2 WindowToScreen(glm::vec2 p, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    glm::vec2 scale = glm::vec2(drawableSize) / glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    // With a 540 x 960 window drawn at 1080 x 1920, the top-left point (0, 0) becomes (0.5 * 2,
    // 959.5 * 2) = (1, 1919).
    return {(p.x + 0.5f) * scale.x, (static_cast<float>(windowSize.y) - p.y - 0.5f) * scale.y};
}

glm::vec2 TouchToScreen(glm::vec2 n, glm::ivec2 drawableSize) {
    return {n.x * static_cast<float>(drawableSize.x),
            (1.0f - n.y) * static_cast<float>(drawableSize.y)};
}

float ClampRealDelta(double seconds) {
    return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(kMaxRealDelta)));
}

}  // namespace engine
