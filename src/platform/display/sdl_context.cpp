#include "platform/display/sdl_context.h"

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
bool wantsGles(const BackendOptions& o) {
    const char* env = std::getenv("TALKISLE_GL");
    return o.gles || (env && std::strcmp(env, "es") == 0);
}
}  // namespace

bool SdlContext::open(const BackendOptions& o, int w, int h, bool visible, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches stay touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // An offscreen context needs no display: without one, go straight to SDL's offscreen
    // driver rather than through the window systems' failing (and noisy) probes.
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (!visible && noDisplay && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("cannot open a window: {}", SDL_GetError());
        return false;
    }
    videoUp_ = true;
    // Without a usable display SDL falls back to drivers that draw nowhere; a window run
    // there would play unseen, so it is no window unless asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (visible && driver && (!asked || std::strcmp(asked, driver) != 0) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = fmt::format("cannot open a window: no display (only SDL's {} driver)", driver);
        return false;
    }
    gles_ = wantsGles(o);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A window without multisampling draws the scene straight into itself, so it has a depth
    // buffer; an offscreen context draws into framebuffers of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, visible ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL |
                   (visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                               h, flags);
    if (!window_) {
        error = fmt::format("cannot open a window: {}", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = fmt::format("cannot get an OpenGL {} context: {}", gles_ ? "ES 3.0" : "3.3 core",
                            SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    return true;
}

void SdlContext::close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context_ = nullptr;
    window_ = nullptr;
    videoUp_ = false;
}

std::unique_ptr<GlRenderer> MakeRenderer(const SdlContext& ctx, const BackendOptions& o,
                                         bool offscreen, glm::ivec2 size, std::string& error) {
    GlRendererOptions ro;
    ro.gles = ctx.gles();
    ro.samples = o.samples;
    ro.offscreen = offscreen;
    ro.width = size.x;
    ro.height = size.y;
    std::string why;
    auto r = GlRenderer::Create(ro, why);
    if (!r) error = "cannot draw: " + why;
    return r;
}

}  // namespace engine
