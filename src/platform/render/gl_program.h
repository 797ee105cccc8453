// Compiling and linking the renderer's GLSL programs, with readable errors.
#pragma once

#include <string>

#include "platform/render/gl.h"

namespace engine {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Builds from the prelude and both stages; on failure `error` names the program and holds
    // the driver's log, and the program stays unusable.
    bool Build(const char* name, bool gles, const char* vertex, const char* fragment,
               std::string& error);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }

  private:
    GLuint id_ = 0;
};

}  // namespace engine
