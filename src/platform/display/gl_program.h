// The renderer's GLSL programs: each knows its sources and is compiled and linked the first
// time a frame needs it, so a run pays only for the programs it draws with (a software GL keeps
// a sizeable copy of every linked program, and linking is most of a first frame's set-up).
#pragma once

#include <string>

#include "platform/display/gl.h"

namespace engine {

class GlProgram {
  public:
    GlProgram(const char* name, const char* vertex, const char* fragment)
        : name_(name), vertex_(vertex), fragment_(fragment) {}
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Builds from the prelude and both stages unless built already; on failure `error` names
    // the program and holds the driver's log, and the program stays unusable (later calls fail
    // at once with an empty `error`).
    bool Build(bool gles, std::string& error);
    bool built() const { return id_ != 0; }
    const char* name() const { return name_; }
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }
    void release();

  private:
    const char* name_;
    const char* vertex_;
    const char* fragment_;
    GLuint id_ = 0;
    bool failed_ = false;
};

}  // namespace engine
