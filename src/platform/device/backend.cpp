#include "platform/device/backend.h"

#include <algorithm>
#include <charconv>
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

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view s, int& out) {
        if (s.empty()) return false;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out >= 16 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

glm::vec2 WindowToScreen(glm::vec2 p, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    glm::vec2 scale = glm::vec2(drawableSize) / glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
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
