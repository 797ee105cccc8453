// The SDL video subsystem with an OpenGL context on a window, shared by the window and the
// screenshot backends, and the GL renderer made on it. Only those backends include this.
#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/device/backend.h"
#include "platform/display/gl_renderer.h"

namespace engine {

class SdlContext {
  public:
    ~SdlContext() { close(); }

    // A window (shown and resizable, or hidden for offscreen drawing) with a current GL 3.3
    // core context (GLES 3.0 when asked for); false with a one-line `error` otherwise.
    bool open(const BackendOptions& o, int w, int h, bool visible, std::string& error);
    void close();

    void makeCurrent() const {
        if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
    }
    SDL_Window* window() const { return window_; }
    bool gles() const { return gles_; }
    glm::ivec2 windowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {w, h};
    }
    glm::ivec2 drawableSize() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {w, h};
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoUp_ = false;
    bool gles_ = false;
};

// The renderer for the context: drawing to the window, or offscreen at `size`.
std::unique_ptr<GlRenderer> MakeRenderer(const SdlContext& ctx, const BackendOptions& o,
                                         bool offscreen, glm::ivec2 size, std::string& error);

}  // namespace engine
