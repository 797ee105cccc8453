// The renderer interface and the one active renderer.
//
// Two implementations exist: none (headless runs: nothing is drawn, nothing is gathered) and
// OpenGL (gl_renderer.h). The active renderer draws once per frame in the render phase of the
// frame loop; backends install it when they have a context and remove it before they lose it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// An RGBA8 picture, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    // Pixel at (x, y) with y from the top.
    const uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // Draws the loaded scenes as of the current frame to the renderer's target.
    virtual void DrawFrame() = 0;
    // Reads back the last drawn frame; false when the renderer has no pixels to give.
    virtual bool ReadFrame(Picture& /*out*/) { return false; }
    // Skips drawing while false (a screenshot run draws only the frame it writes).
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    // Frames drawn so far.
    int64_t framesDrawn() const { return framesDrawn_; }

  protected:
    void countFrame() { ++framesDrawn_; }

  private:
    bool drawing_ = true;
    int64_t framesDrawn_ = 0;
};

// Draws nothing: the renderer of headless runs.
class NullRenderer final : public Renderer {
  public:
    const char* name() const override { return "none"; }
    void DrawFrame() override {}
};

class Renderers {
  public:
    // The renderer the render phase calls; the null renderer unless one is installed.
    static Renderer& Active();
    // Installs a renderer (not owned); nullptr goes back to the null renderer.
    static void Install(Renderer* r);
};

}  // namespace engine
