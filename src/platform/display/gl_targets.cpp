/*
 * Builds framebuffers and tears them down, and refills buffer objects. MakeTarget first releases
 * what the Target held, so one object can be rebuilt at a new size, and a refused framebuffer
 * leaves it empty again. The colorIsTexture flag records which kind of GL name color holds, and
 * release needs it to pick the matching delete call. All of this needs a current GL context.
 */
#include "platform/display/gl_targets.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

// Zero names are skipped, so a second release makes no GL call. Target has no destructor: its
// owner must call this.
void Target::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorIsTexture && color) glDeleteTextures(1, &color);
    if (!colorIsTexture && color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    *this = {};
}

namespace {
GLuint makeTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is only level 0, and GL's default minifying filter expects mipmaps; without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}
}  // namespace

bool MakeTarget(Target& t, int w, int h, int samples, bool withDepth, std::string& error) {
    t.release();
    t.width = w;
    t.height = h;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (samples > 0) {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    } else {
        t.colorIsTexture = true;
        t.color = makeTexture(w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // Depth must have as many samples as colour, or the framebuffer is incomplete.
        if (samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = fmt::format("framebuffer {}x{} ({} samples) is incomplete (status 0x{:x})", w, h,
                            samples, status);
        t.release();
        return false;
    }
    return true;
}

void UploadStream(GLenum target, GLuint buffer, size_t& capacity, size_t bytes, const void* data) {
    glBindBuffer(target, buffer);
    // Capacity never shrinks: from 1000, a need of 1200 gives 2000 and a need of 5000 gives 5000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes && data) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
