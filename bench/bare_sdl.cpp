// The floor for the window benchmarks: a bare SDL program that opens the same window as the game
// (portrait, resizable, high-DPI aware) with the same GL context attributes (OpenGL 3.3 core,
// double-buffered, 8 bits a colour channel, a 24-bit depth buffer) and swap interval (vsync asked
// for; none with TALKISLE_UNCAPPED=1), and only clears and swaps it. bench/window_bench.sh and
// bench/window_memory.sh run it beside the game.
//
// --depth BITS asks for another depth buffer (0: none) to show what the window's costs.
// --triangle also builds the smallest shader program and draws one triangle a frame: not a
// floor for any goal, but it shows what drawing anything at all costs on the machine's GL
// (on Mesa's software rasterisers, the shader compiler's and the code generator's first use).
//
//   bare_sdl [--window WxH] [--frames N] [--depth BITS] [--triangle]
//            (defaults 540x960, 600 frames, 24 bits)
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

GLuint compile(GLenum stage, const char* text) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

GLuint triangleProgram() {
    GLuint vs =
        compile(GL_VERTEX_SHADER,
                "#version 330 core\n"
                "void main() {\n"
                "  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
                "  gl_Position = vec4(p * 0.5, 0.0, 1.0);\n"
                "}\n");
    GLuint fs = compile(GL_FRAGMENT_SHADER,
                        "#version 330 core\n"
                        "out vec4 colour;\n"
                        "void main() { colour = vec4(0.2, 0.5, 0.7, 1.0); }\n");
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    return ok ? p : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960;
    long frames = 600;
    int depth = 24;
    bool triangle = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--triangle") == 0) {
            triangle = true;
            continue;
        }
        if (i + 1 < argc && std::strcmp(argv[i], "--window") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            ++i;
            continue;
        }
        if (i + 1 < argc && std::strcmp(argv[i], "--frames") == 0) {
            frames = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        if (i + 1 < argc && std::strcmp(argv[i], "--depth") == 0) {
            depth = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
            continue;
        }
        std::fprintf(stderr, "bare_sdl: unknown argument %s\n", argv[i]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 2;
    }
    const char* uncapped = std::getenv("TALKISLE_UNCAPPED");
    SDL_GL_SetSwapInterval(uncapped && *uncapped == '1' ? 0 : 1);
    GLuint program = 0, vao = 0;
    if (triangle) {
        program = triangleProgram();
        if (!program) {
            std::fprintf(stderr, "bare_sdl: the triangle's shaders do not build\n");
            return 2;
        }
        glGenVertexArrays(1, &vao);
    }
    for (long f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) f = frames;
        }
        glClearColor(0.93f, 0.90f, 0.86f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (triangle) {
            glUseProgram(program);
            glBindVertexArray(vao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        SDL_GL_SwapWindow(window);
    }
    if (triangle) {
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
