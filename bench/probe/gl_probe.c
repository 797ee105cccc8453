// A measuring shim for the window benchmarks, loaded with LD_PRELOAD in front of the GL and SDL
// libraries. It wraps the GL calls that make or fill driver objects (shaders, programs,
// textures, render buffers, buffers, draws) and SDL's context creation and swap, and for each
// kind adds up
//   - how far the call raised the peak of resident memory (read from /proc/self/statm), and
//   - the wall time spent inside the call, from the moment the GL context exists to the end of
//     the first swap (the first presented frame).
// Draws are grouped by the program in use, numbered in link order, so the fragment-shader
// variants a driver builds at first use are charged to their program. At exit it prints the
// table to standard error (or to GL_PROBE_OUT).
//
// Built and run by bench/window_breakdown.sh; nothing of the game knows of it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef long GLsizeiptr;
typedef long GLintptr;

enum { kMaxKinds = 64, kMaxPrograms = 32 };

struct Kind {
    char name[48];
    long calls;
    long rssKb;  // how far the calls raised the peak of resident memory
    double ms;   // time inside the calls up to the end of the first swap
};

static struct Kind kinds[kMaxKinds];
static int kindCount;
static GLuint programs[kMaxPrograms];  // GL name of the n-th linked program
static int programCount;
static GLuint current;
static int firstFrameDone;
static double contextReadyMs = -1.0, firstSwapEndMs = -1.0, firstPollMs = -1.0;
static double msInCallsAtFirstPoll;
static double loadedMs = -1.0, contextAskedMs = -1.0;  // the shim loaded; the context asked for

__attribute__((constructor)) static void loaded(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    loadedMs = (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}
static long pageKb;
static long highest;  // the highest resident memory seen at a wrapped call
static long rssBeforeContext, rssAfterContext, rssAfterFirstSwap, rssAtLastSwap;

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static long rssKb(void) {
    FILE* f = fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    if (f) {
        if (fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
        fclose(f);
    }
    if (!pageKb) pageKb = sysconf(_SC_PAGESIZE) / 1024;
    return resident * pageKb;
}

static struct Kind* kind(const char* name) {
    for (int i = 0; i < kindCount; ++i)
        if (strcmp(kinds[i].name, name) == 0) return &kinds[i];
    if (kindCount == kMaxKinds) return &kinds[kMaxKinds - 1];
    struct Kind* k = &kinds[kindCount++];
    snprintf(k->name, sizeof k->name, "%s", name);
    return k;
}

struct Span {
    long rss;
    double t;
};

static struct Span begin(void) {
    struct Span s = {rssKb(), nowMs()};
    return s;
}

static void end(const char* name, struct Span s) {
    struct Kind* k = kind(name);
    // Charged: how far the call raised the highest resident memory seen so far. Other threads
    // (the rasteriser's) allocate and free while a call runs, so plain differences would swing;
    // raises of the peak add up to the peak.
    if (s.rss > highest) highest = s.rss;
    const long now = rssKb();
    const long raised = now > highest ? now - highest : 0;
    if (now > highest) highest = now;
    k->calls++;
    k->rssKb += raised;
    static int trace = -1;
    if (trace < 0) trace = getenv("GL_PROBE_TRACE") != NULL;
    if (trace && (raised != 0 || !firstFrameDone))
        fprintf(stderr, "gl_probe: at %8.2f ms %-36s %+6ld KB %8.2f ms\n",
                contextReadyMs >= 0.0 ? s.t - contextReadyMs : 0.0, name, raised, nowMs() - s.t);
    if (!firstFrameDone && contextReadyMs >= 0.0) {
        k->ms += nowMs() - s.t;
    }
}

static int programIndex(GLuint p) {
    for (int i = 0; i < programCount; ++i)
        if (programs[i] == p) return i;
    return -1;
}

static void endDraw(struct Span s) {
    char name[48];
    snprintf(name, sizeof name, "draw, program %d", programIndex(current));
    end(name, s);
}

// The wrapped library's own entry point of `name`: the next definition after this shim, or,
// when GL and SDL were loaded by a module opened with RTLD_LOCAL (the game's display module),
// the definition in those libraries themselves.
static void* nextSymbol(const char* name) {
    void* p = dlsym(RTLD_NEXT, name);
    static const char* const libraries[] = {"libGL.so.1", "libOpenGL.so.0", "libSDL2-2.0.so.0"};
    for (size_t i = 0; !p && i < sizeof libraries / sizeof libraries[0]; ++i) {
        void* lib = dlopen(libraries[i], RTLD_LAZY | RTLD_NOLOAD);
        if (lib) p = dlsym(lib, name);
    }
    if (!p) {
        fprintf(stderr, "gl_probe: no %s to wrap\n", name);
        abort();
    }
    return p;
}

// The wrapped entry point of the function this is called in.
#define NEXT(fn)                 \
    static __typeof__(fn)* next; \
    if (!next) next = (__typeof__(fn)*)nextSymbol(#fn);

void glCompileShader(GLuint s) {
    NEXT(glCompileShader);
    struct Span t = begin();
    next(s);
    end("compile shader", t);
}

void glLinkProgram(GLuint p) {
    NEXT(glLinkProgram);
    struct Span t = begin();
    next(p);
    if (programIndex(p) < 0 && programCount < kMaxPrograms) programs[programCount++] = p;
    end("link program", t);
}

void glUseProgram(GLuint p) {
    NEXT(glUseProgram);
    current = p;
    next(p);
}

void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                  GLenum format, GLenum type, const void* data) {
    NEXT(glTexImage2D);
    struct Span t = begin();
    next(target, level, internal, w, h, border, format, type, data);
    char name[48];
    snprintf(name, sizeof name, "texture %dx%d%s", w, h, data ? " (uploaded)" : "");
    end(name, t);
}

void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                     GLenum format, GLenum type, const void* data) {
    NEXT(glTexSubImage2D);
    struct Span t = begin();
    next(target, level, x, y, w, h, format, type, data);
    end("texture update", t);
}

void glRenderbufferStorage(GLenum target, GLenum format, GLsizei w, GLsizei h) {
    NEXT(glRenderbufferStorage);
    struct Span t = begin();
    next(target, format, w, h);
    char name[48];
    snprintf(name, sizeof name, "render buffer %dx%d", w, h);
    end(name, t);
}

void glRenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum format, GLsizei w,
                                      GLsizei h) {
    NEXT(glRenderbufferStorageMultisample);
    struct Span t = begin();
    next(target, samples, format, w, h);
    char name[48];
    snprintf(name, sizeof name, "render buffer %dx%d, %d samples", w, h, samples);
    end(name, t);
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    NEXT(glBufferData);
    struct Span t = begin();
    next(target, size, data, usage);
    end(data ? "buffer upload" : "buffer storage", t);
}

void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    NEXT(glBufferSubData);
    struct Span t = begin();
    next(target, offset, size, data);
    end("buffer update", t);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    NEXT(glDrawArrays);
    struct Span t = begin();
    next(mode, first, count);
    endDraw(t);
}

void glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei n) {
    NEXT(glDrawArraysInstanced);
    struct Span t = begin();
    next(mode, first, count, n);
    endDraw(t);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    NEXT(glDrawElements);
    struct Span t = begin();
    next(mode, count, type, indices);
    endDraw(t);
}

void glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                             GLsizei n) {
    NEXT(glDrawElementsInstanced);
    struct Span t = begin();
    next(mode, count, type, indices, n);
    endDraw(t);
}

void glClear(unsigned int mask) {
    NEXT(glClear);
    struct Span t = begin();
    next(mask);
    end("clear", t);
}

void glBlitFramebuffer(GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h,
                       unsigned int mask, GLenum filter) {
    NEXT(glBlitFramebuffer);
    struct Span t = begin();
    next(a, b, c, d, e, f, g, h, mask, filter);
    end("blit", t);
}

void* SDL_GL_CreateContext(void* window) {
    NEXT(SDL_GL_CreateContext);
    struct Span t = begin();
    if (!rssBeforeContext) rssBeforeContext = t.rss;
    if (contextAskedMs < 0.0) contextAskedMs = t.t;
    void* c = next(window);
    end("SDL context creation", t);
    if (!rssAfterContext) rssAfterContext = rssKb();
    if (contextReadyMs < 0.0) contextReadyMs = nowMs();
    return c;
}

// The first event poll after the context is the start of the first frame: what comes before
// it is setting up (the renderer, the first scene), what comes after is the frame itself.
int SDL_PollEvent(void* event) {
    NEXT(SDL_PollEvent);
    if (firstPollMs < 0.0 && contextReadyMs >= 0.0) {
        firstPollMs = nowMs();
        for (int i = 0; i < kindCount; ++i)
            if (strcmp(kinds[i].name, "SDL context creation") != 0)
                msInCallsAtFirstPoll += kinds[i].ms;
    }
    return next(event);
}

void SDL_GL_SwapWindow(void* window) {
    NEXT(SDL_GL_SwapWindow);
    struct Span t = begin();
    next(window);
    end(firstFrameDone ? "swap" : "first swap", t);
    rssAtLastSwap = rssKb();
    if (!firstFrameDone) rssAfterFirstSwap = rssAtLastSwap;
    if (!firstFrameDone && contextReadyMs >= 0.0) {
        firstSwapEndMs = nowMs();
        firstFrameDone = 1;
    }
}

__attribute__((destructor)) static void report(void) {
    const char* path = getenv("GL_PROBE_OUT");
    FILE* out = path ? fopen(path, "w") : stderr;
    if (!out) return;
    double inCalls = 0.0;
    for (int i = 0; i < kindCount; ++i)
        if (strcmp(kinds[i].name, "SDL context creation") != 0) inCalls += kinds[i].ms;
    fprintf(out, "%-36s %8s %10s %12s\n", "call", "calls", "RSS KB", "ms to 1st");
    for (int i = 0; i < kindCount; ++i)
        fprintf(out, "%-36s %8ld %10ld %12.2f\n", kinds[i].name, kinds[i].calls, kinds[i].rssKb,
                kinds[i].ms);
    long hwm = 0;
    FILE* status = fopen("/proc/self/status", "r");
    if (status) {
        char line[256];
        while (fgets(line, sizeof line, status))
            if (sscanf(line, "VmHWM: %ld", &hwm) == 1) break;
        fclose(status);
    }
    if (highest > hwm) hwm = highest;  // the kernel's mark can lag behind its counters
    long charged = 0;
    for (int i = 0; i < kindCount; ++i) charged += kinds[i].rssKb;
    fprintf(out,
            "resident KB: before the context %ld, after it %ld, after the first swap %ld, "
            "at the last swap %ld, peak %ld\n",
            rssBeforeContext, rssAfterContext, rssAfterFirstSwap, rssAtLastSwap, hwm);
    fprintf(out, "peak raised from before the context outside the wrapped calls: %ld KB\n",
            highest - rssBeforeContext - charged);
    if (firstSwapEndMs >= 0.0) {
        const double total = firstSwapEndMs - contextReadyMs;
        fprintf(out, "context current to first swap returned: %.2f ms\n", total);
        fprintf(out, "  of which outside the wrapped GL calls: %.2f ms\n", total - inCalls);
        if (firstPollMs >= 0.0)
            fprintf(out, "    before the first frame's event poll: %.2f ms, after it: %.2f ms\n",
                    firstPollMs - contextReadyMs - msInCallsAtFirstPoll,
                    firstSwapEndMs - firstPollMs - (inCalls - msInCallsAtFirstPoll));
    }
    if (firstSwapEndMs >= 0.0) {
        // One line for scripts: the first frame's time by kind of work, when it was presented
        // (CLOCK_MONOTONIC, ms), then memory.
        double compile = 0, upload = 0, draw = 0, swap = 0;
        for (int i = 0; i < kindCount; ++i) {
            const char* n = kinds[i].name;
            if (!strncmp(n, "compile", 7) || !strncmp(n, "link", 4))
                compile += kinds[i].ms;
            else if (!strncmp(n, "texture", 7) || !strncmp(n, "render buffer", 13) ||
                     !strncmp(n, "buffer", 6))
                upload += kinds[i].ms;
            else if (!strcmp(n, "first swap"))
                swap += kinds[i].ms;
            else if (strcmp(n, "SDL context creation") != 0)
                draw += kinds[i].ms;
        }
        const double total = firstSwapEndMs - contextReadyMs;
        const double setup = firstPollMs >= 0.0
                                 ? firstPollMs - contextReadyMs - msInCallsAtFirstPoll
                                 : total - inCalls;
        fprintf(out,
                "summary total=%.3f compile=%.3f upload=%.3f draw=%.3f swap=%.3f setup=%.3f "
                "frame=%.3f before=%.3f context=%.3f presented=%.3f peak=%ld\n",
                total, compile, upload, draw, swap, setup, total - inCalls - setup,
                contextAskedMs - loadedMs, contextReadyMs - contextAskedMs, firstSwapEndMs, hwm);
    }
    if (out != stderr) fclose(out);
}
