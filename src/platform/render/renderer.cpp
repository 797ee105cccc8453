#include "platform/render/renderer.h"

#include "platform/time/frame_loop.h"

namespace engine {

namespace {
// After every other render-phase system (UI batching reads layout results, not the other way).
constexpr int kRenderPriority = 1000;

struct RenderSystem : FrameSystem {
    NullRenderer none;
    Renderer* active = &none;
    void Run(Phase) override {
        if (active->drawing()) active->DrawFrame();
    }
};

RenderSystem& sys() {
    static RenderSystem s;
    return s;
}
}  // namespace

Renderer& Renderers::Active() {
    return *sys().active;
}

void Renderers::Install(Renderer* r) {
    RenderSystem& s = sys();
    s.active = r ? r : &s.none;
    // The system leaves the loop while nothing draws, so headless frames pay nothing.
    if (r)
        FrameLoop::Add(Phase::Render, &s, kRenderPriority);
    else
        FrameLoop::Remove(&s);
}

}  // namespace engine
