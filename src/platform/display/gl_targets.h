// Framebuffers and stream buffers of the GL renderer: render targets with a colour texture
// or multisampled renderbuffers and an optional depth buffer, and buffer objects refilled
// every frame. Only the renderer's .cpp files include this.
#pragma once

#include <cstddef>
#include <string>

#include "platform/display/gl.h"

namespace engine {

// A framebuffer with a colour attachment (texture or renderbuffer) and maybe a depth buffer.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    bool colorIsTexture = false;
    int width = 0, height = 0;

    void release();
};

// samples > 0: multisampled renderbuffers; else a colour texture. withDepth adds a depth buffer.
// False with `error` set when the driver refuses the framebuffer.
bool MakeTarget(Target& t, int w, int h, int samples, bool withDepth, std::string& error);

// Grows a buffer object to hold `bytes`, then replaces its contents (orphaning the old store
// so the driver need not wait for the frame still using it).
void UploadStream(GLenum target, GLuint buffer, size_t& capacity, size_t bytes, const void* data);

}  // namespace engine
