// The OpenGL renderer (3.3 core on desktop, within GLES 3.0).
//
// One frame: the 3D scene (sky, lit instanced meshes, seas, one pass of blob shadows, then
// translucent meshes) into a multisampled framebuffer, resolved into a texture and drawn to the
// target (the window, or an offscreen framebuffer for screenshots); without multisampling
// straight into the target. While the blur camera is on the scene is downsampled, blurred and
// drawn over the target. Then the UI on top in batches. Programs and framebuffers are made
// when a frame first needs them; buffers and lists are reused from frame to frame: a still
// scene allocates nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/render/renderer.h"

namespace engine {

struct GlRendererOptions {
    bool gles = false;       // the context is GLES 3.0 (shaders get the ES prelude)
    int samples = 4;         // multisampling of the 3D scene; 0 turns it off
    bool offscreen = false;  // draw into an own framebuffer of width x height (screenshots)
    int width = 540;
    int height = 960;
};

class GlRenderer final : public Renderer {
  public:
    // Needs a current context. Fails with a one-line reason (an offscreen framebuffer the
    // driver refuses). A program that does not build, or a framebuffer made later that the
    // driver refuses, is one error line and what it draws is left out.
    static std::unique_ptr<GlRenderer> Create(const GlRendererOptions& options, std::string& error);
    ~GlRenderer() override;

    const char* name() const override { return "opengl"; }
    void DrawFrame() override;
    bool ReadFrame(Picture& out) override;

    // The size of the target in pixels (the window's drawable size, or the offscreen size).
    void SetTargetSize(int width, int height);

    // The current context rasterises on the CPU (Mesa's llvmpipe or softpipe, SwiftShader),
    // where multisampling costs as much again as the whole frame.
    static bool SoftwareContext();

    struct Impl;

  private:
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
