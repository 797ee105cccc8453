/*
 * Compiles a vertex and a fragment shader and links them into one GL program on demand. Build
 * records the outcome in `id_` and `failed_`, so later calls return at once, whether the first
 * attempt worked or not.
 */
#include "platform/display/gl_program.h"

#include <fmt/format.h>

#include <vector>

#include "platform/render/shaders.h"

namespace engine {

namespace {
std::string shaderLog(GLuint s) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    // A driver without a log reports length 0; the one zeroed char then reads as an empty string.
    std::vector<char> text(static_cast<size_t>(std::max(n, 1)));
    glGetShaderInfoLog(s, n, nullptr, text.data());
    return std::string(text.data());
}

GLuint compile(GLenum stage, bool gles, const char* body, std::string& log) {
    GLuint s = glCreateShader(stage);
    const char* parts[] = {shaders::Prelude(gles), body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = shaderLog(s);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    release();
}

void GlProgram::release() {
    // `failed_` is left alone: a linked program can be built again after this, a failed one
    // cannot.
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

bool GlProgram::Build(bool gles, std::string& error) {
    if (id_) return true;
    if (failed_) return false;
    failed_ = true;  // until it links
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, gles, vertex_, log);
    if (!vs) {
        error = fmt::format("shader {} (vertex) does not compile: {}", name_, log);
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, gles, fragment_, log);
    if (!fs) {
        glDeleteShader(vs);
        error = fmt::format("shader {} (fragment) does not compile: {}", name_, log);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> text(static_cast<size_t>(std::max(n, 1)));
        glGetProgramInfoLog(p, n, nullptr, text.data());
        glDeleteProgram(p);
        error = fmt::format("shader {} does not link: {}", name_, text.data());
        return false;
    }
    id_ = p;
    failed_ = false;
    return true;
}

}  // namespace engine
