// The screenshot backend: an offscreen context and the fixed step; the frame at the requested
// time goes to a PNG and ends the run.
#include <SDL.h>
#include <fmt/format.h>

#include "platform/device/log.h"
#include "platform/device/screen.h"
#include "platform/display/sdl_backends.h"
#include "platform/display/sdl_context.h"
#include "platform/render/png.h"
#include "platform/time/frame_loop.h"

namespace engine {

namespace {

class ScreenshotBackend final : public Backend {
  public:
    bool open(const BackendOptions& o, std::string& error) {
        if (o.screenshotFile.empty()) {
            error = "--screenshot needs a file name";
            return false;
        }
        file_ = o.screenshotFile;
        at_ = o.screenshotAt;
        step_ = o.fixedStep > 0.0f ? o.fixedStep : 1.0f / 60.0f;
        // Each side falls back by itself: width 300 with height 0 gives 300x960.
        size_ = {o.width > 0 ? o.width : 540, o.height > 0 ? o.height : 960};
        // The hidden window only carries the context, so 64x64 will do; the picture's size goes to
        // the renderer's offscreen framebuffer.
        if (!ctx_.open(o, 64, 64, false, error)) return false;
        renderer_ = MakeRenderer(ctx_, o, true, size_, error);
        if (!renderer_) return false;
        Renderers::Install(renderer_.get());
        // Drawing stays off until BeforeStep reaches the requested time.
        renderer_->setDrawing(false);
        Screen::SetSize(size_.x, size_.y);
        return true;
    }

    // Deleting the renderer's GL objects needs their context current, so the renderer goes here,
    // before ctx_ is destroyed.
    ~ScreenshotBackend() override {
        ctx_.makeCurrent();
        renderer_.reset();
    }

    const char* name() const override { return "screenshot"; }
    Renderer* renderer() override { return renderer_.get(); }

    // Events are drained and dropped, so even a quit request does not end the run; Present does.
    bool PumpEvents() override {
        ctx_.makeCurrent();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        return true;
    }

    float NextDelta() override { return step_; }

    // The small tolerance absorbs rounding in summed steps: for a request of 1.0, a time of
    // 0.9999995 still counts, where a strict test would wait one step more.
    void BeforeStep(float delta) override {
        // Only the frame that shows the requested time is drawn.
        renderer_->setDrawing(FrameLoop::NextTime(delta) >= at_ - 1e-6);
    }

    // The drawing flag set in BeforeStep tells whether this is the wanted frame. False stops the
    // run whether or not the PNG was written; a failure leaves its reason in error_.
    bool Present() override {
        if (!renderer_->drawing()) return true;
        Picture image;
        std::string why;
        if (!renderer_->ReadFrame(image))
            error_ = file_ + ": cannot read the frame back";
        else if (!WritePng(file_, image, why))
            error_ = why;
        else
            Log::Info(fmt::format("screenshot: {} ({}x{}) at {:.3f} s", file_, image.width,
                                  image.height, at_));
        return false;
    }

  private:
    SdlContext ctx_;
    std::unique_ptr<GlRenderer> renderer_;
    std::string file_;
    double at_ = 0.0;
    float step_ = 1.0f / 60.0f;
    glm::ivec2 size_{540, 960};
};

}  // namespace

std::unique_ptr<Backend> CreateSdlScreenshotBackend(const BackendOptions& options,
                                                    std::string& error) {
    auto b = std::make_unique<ScreenshotBackend>();
    if (!b->open(options, error)) return nullptr;
    return b;
}

}  // namespace engine
