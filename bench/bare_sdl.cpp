// The floor for the window benchmark: a bare SDL program that opens the same window as the game
// (portrait, resizable, high-DPI aware, OpenGL 3.3 core, vsync asked for) and only clears and
// swaps it. bench/window_bench.sh runs it beside the game.
//
//   bare_sdl [--window WxH] [--frames N]    (defaults 540x960, 600 frames)
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int width = 540, height = 960;
    long frames = 600;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--window") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            continue;
        }
        if (std::strcmp(argv[i], "--frames") == 0) {
            frames = std::strtol(argv[i + 1], nullptr, 10);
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
    for (long f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) f = frames;
        }
        glClearColor(0.93f, 0.90f, 0.86f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
