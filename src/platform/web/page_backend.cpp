// The browser's backend: the page's canvas with a WebGL 2 context drawn by the GL renderer, one
// frame per animation frame. Touches, the mouse and the keyboard become the same pointer and
// key input a window run gets; the canvas follows the page's size at the device pixel ratio;
// a hidden page pauses as a window without focus does, sound included, and flushes the stored
// settings. Sound goes out through Web Audio (web_audio.cpp).
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <string>

#include "platform/audio/audio.h"
#include "platform/device/backend.h"
#include "platform/device/log.h"
#include "platform/device/screen.h"
#include "platform/device/stored_settings.h"
#include "platform/device/vibration.h"
#include "platform/display/gl_renderer.h"
#include "platform/input/pointer.h"
#include "platform/render/renderer.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/text_input.h"
#include "platform/web/page.h"
#include "platform/web/web_audio.h"

namespace engine {

namespace {

// The canvas the page handed the module (Module.canvas).
constexpr const char* kCanvas = "!canvas";

class PageBackend final : public Backend {
  public:
    ~PageBackend() override {
        if (pausedByUs_) FrameLoop::SetPaused(false);
        renderer_.reset();
        if (context_) emscripten_webgl_destroy_context(context_);
    }

    bool open(const BackendOptions& o, std::string& error) {
        if (!page::BindCanvas()) {
            error = "the page has no canvas for the game";
            return false;
        }
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        attrs.majorVersion = 2;
        attrs.minorVersion = 0;
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_TRUE;
        attrs.stencil = EM_FALSE;
        attrs.antialias = EM_FALSE;  // the renderer multisamples the scene itself
        attrs.premultipliedAlpha = EM_FALSE;
        attrs.preserveDrawingBuffer = EM_FALSE;
        attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
        context_ = emscripten_webgl_create_context(kCanvas, &attrs);
        if (context_ <= 0) {
            error = "this browser cannot draw the game: it has no WebGL 2";
            context_ = 0;
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        const std::string gpu = page::UnmaskedRenderer();
        software_ = page::IsSoftwareRasteriser(gpu);
        fixedStep_ = o.stepFixed ? (o.fixedStep > 0.0f ? o.fixedStep : 1.0f / 60.0f) : 0.0f;
        fitCanvas();

        GlRendererOptions ro;
        ro.gles = true;
        // A CPU rasteriser spends as much again on multisampling as on the whole frame.
        ro.samples = software_ ? 0 : o.samples;
        ro.width = pixels_.x;
        ro.height = pixels_.y;
        std::string why;
        renderer_ = GlRenderer::Create(ro, why);
        if (!renderer_) {
            error = "cannot draw: " + why;
            return false;
        }
        Renderers::Install(renderer_.get());
        listen();
        Log::Info(fmt::format(
            "page: {}x{} pixels at {:.2f} pixels per point on {}{}, {}", pixels_.x, pixels_.y,
            ratio_, gpu, software_ ? " (software)" : "",
            ro.samples > 0 ? fmt::format("{}x multisampling", ro.samples) : "no multisampling"));
        last_ = emscripten_get_now();
        return true;
    }

    const char* name() const override { return "page"; }
    Renderer* renderer() override { return renderer_.get(); }

    bool PumpEvents() override {
        emscripten_webgl_make_context_current(context_);
        fitCanvas();
        updatePause();
        return true;
    }

    float NextDelta() override {
        const double now = emscripten_get_now();
        const double seconds = (now - last_) / 1000.0;
        last_ = now;
        if (fixedStep_ > 0.0f) return fixedStep_;
        if (firstFrame_) {
            firstFrame_ = false;
            return 1.0f / 60.0f;
        }
        return ClampRealDelta(seconds);
    }

    // The browser shows what was drawn once the animation frame returns.
    bool Present() override { return true; }

  private:
    // Canvas pixels for its size on the page at the device pixel ratio; the screen and the
    // renderer follow a change (a resize, a turned phone, a zoom).
    void fitCanvas() {
        double cssW = 0.0, cssH = 0.0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        if (cssW < 1.0 || cssH < 1.0) {
            const glm::dvec2 viewport = page::ViewportSize();
            cssW = viewport.x;
            cssH = viewport.y;
        }
        ratio_ = page::PixelRatio(emscripten_get_device_pixel_ratio(), software_);
        const glm::ivec2 pixels(std::max(1, static_cast<int>(std::lround(cssW * ratio_))),
                                std::max(1, static_cast<int>(std::lround(cssH * ratio_))));
        css_ = glm::vec2(static_cast<float>(cssW), static_cast<float>(cssH));
        if (pixels == pixels_) return;
        pixels_ = pixels;
        emscripten_set_canvas_element_size(kCanvas, pixels_.x, pixels_.y);
        if (renderer_) renderer_->SetTargetSize(pixels_.x, pixels_.y);
        Screen::SetSize(pixels_.x, pixels_.y);
        Screen::SetSafeInsets(page::SafeAreaInsets(ratio_));
    }

    // A point on the canvas (CSS pixels from its top-left) in screen pixels (bottom-left, y up).
    glm::vec2 toScreen(long x, long y) const {
        const glm::vec2 scale = glm::vec2(pixels_) / glm::max(css_, glm::vec2(1.0f));
        return {(static_cast<float>(x) + 0.5f) * scale.x,
                (css_.y - static_cast<float>(y) - 0.5f) * scale.y};
    }

    void listen() {
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &PageBackend::onTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &PageBackend::onTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &PageBackend::onTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &PageBackend::onTouch);
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &PageBackend::onMouse);
        emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, &PageBackend::onMouse);
        emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, &PageBackend::onMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                        &PageBackend::onKey);
        emscripten_set_visibilitychange_callback(this, EM_TRUE, &PageBackend::onVisibility);
        page::BlockPageGestures();
        hidden_ = page::Hidden();
    }

    // Only the first finger down steers; others are ignored until it lifts. Every touch on
    // the canvas is the game's: no scrolling, zooming or pull-to-refresh.
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto& b = *static_cast<PageBackend*>(self);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const glm::vec2 p = b.toScreen(t.targetX, t.targetY);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (b.primary_) continue;
                b.primary_ = true;
                b.primaryId_ = t.identifier;
                Pointers::Press(PointerDevice::Touch, p);
            } else if (b.primary_ && t.identifier == b.primaryId_) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    Pointers::Move(PointerDevice::Touch, p);
                } else {
                    b.primary_ = false;
                    Pointers::Release(PointerDevice::Touch, p);
                }
            }
        }
        return EM_TRUE;
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto& b = *static_cast<PageBackend*>(self);
        const glm::vec2 p = b.toScreen(e->targetX, e->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            Pointers::Move(PointerDevice::Mouse, p);
            return EM_FALSE;
        }
        if (e->button != 0) return EM_FALSE;  // the left button only
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
            Pointers::Press(PointerDevice::Mouse, p);
        else
            Pointers::Release(PointerDevice::Mouse, p);
        return EM_TRUE;
    }

    // Typed text and the editing keys go to an input field that wants them; other keys stay
    // the browser's.
    static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
        if (!TextInput::Wanted() || e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
        const std::string key = e->key;
        if (key == "Backspace")
            TextInput::QueueKey(TextEvent::Kind::Backspace);
        else if (key == "Enter")
            TextInput::QueueKey(TextEvent::Kind::Submit);
        else if (key == "Escape")
            TextInput::QueueKey(TextEvent::Kind::Cancel);
        else if (page::IsOneCharacter(key))
            TextInput::QueueText(key);
        else
            return EM_FALSE;
        return EM_TRUE;
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto& b = *static_cast<PageBackend*>(self);
        b.hidden_ = e->hidden;
        // A hidden page may be closed without another word: what is stored goes out now.
        if (e->hidden) StoredSettings::Flush();
        b.updatePause();
        return EM_FALSE;
    }

    // Paused while the page is hidden; resumes only a pause this backend made.
    void updatePause() {
        Audio::SetSuspended(hidden_);
        if (hidden_ && !pausedByUs_ && !FrameLoop::Paused()) {
            FrameLoop::SetPaused(true);
            pausedByUs_ = true;
        } else if (!hidden_ && pausedByUs_) {
            FrameLoop::SetPaused(false);
            pausedByUs_ = false;
            // Time away does not count as one huge frame.
            last_ = emscripten_get_now();
        }
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<GlRenderer> renderer_;
    glm::ivec2 pixels_{0};
    glm::vec2 css_{1.0f};
    double ratio_ = 1.0;
    bool software_ = false;
    float fixedStep_ = 0.0f;
    double last_ = 0.0;
    bool firstFrame_ = true;
    bool hidden_ = false;
    bool pausedByUs_ = false;
    bool primary_ = false;
    long primaryId_ = 0;
};

// navigator.vibrate: the strength is the phone's to choose.
class PageVibrator final : public HapticDevice {
  public:
    void Rumble(float /*strength*/, uint32_t ms) override { page::Vibrate(ms); }
};

std::unique_ptr<HapticDevice> OpenPageVibrator() {
    if (!page::CanVibrate()) return nullptr;
    return std::make_unique<PageVibrator>();
}

}  // namespace

std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error) {
    auto b = std::make_unique<PageBackend>();
    if (!b->open(options, error)) return nullptr;
    Vibration::SetHapticOpener(OpenPageVibrator);
    Audio::SetDeviceOpener(OpenWebAudio);
    return b;
}

std::unique_ptr<Backend> CreateScreenshotBackend(const BackendOptions&, std::string& error) {
    error = "screenshots are made by the desktop build (the browser build draws on its page)";
    return nullptr;
}

}  // namespace engine
