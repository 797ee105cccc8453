// What the game runs on: one interface, three backends.
//   headless    no window, no drawing, a fixed time step; the screen is 1080 x 1920 pixels
//               unless a size is given (tests, autoplay, servers)
//   window      an SDL window (portrait 540 x 960 by default, resizable, high-DPI aware) with
//               an OpenGL 3.3 core context and vsync; real time; mouse and touch become
//               pointer events, typed text goes to the text-input queue; losing focus,
//               minimising or (on phones) going to the background pauses the frame loop and
//               coming back resumes it. Without vsync frames are paced to the target frame
//               rate; TALKISLE_UNCAPPED=1 turns off both (benchmarks)
//   screenshot  an offscreen OpenGL target and the fixed step: draws only the frame at the
//               requested simulated time, writes it as a PNG and ends the run; it needs no
//               display (without one it uses SDL's offscreen driver)
// The caller owns the loop: `while (backend->RunFrame()) {}` then flushes what it must keep.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine {

class Renderer;

struct BackendOptions {
    int width = 0;  // 0: the backend's default size
    int height = 0;
    std::string title = "Talk Isle";
    bool vsync = true;
    float fixedStep = 1.0f / 60.0f;  // headless and screenshot runs
    // The browser's page steps by fixedStep too rather than by real time (while the bot plays,
    // so its run is the headless run of the same seed).
    bool stepFixed = false;
    // OpenGL: a GLES 3.0 context instead of 3.3 core (also by TALKISLE_GL=es), and the
    // multisampling of the 3D scene.
    bool gles = false;
    int samples = 4;
    // Screenshot runs: the PNG to write and the simulated time of the frame it shows.
    std::string screenshotFile;
    double screenshotAt = 0.0;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;

    // Hands the platform's events to the engine. False once the run should end (the window
    // was closed).
    virtual bool PumpEvents() = 0;
    // The delta of the frame about to run: the fixed step, or real time since the last frame.
    virtual float NextDelta() = 0;
    // Called with that delta just before the frame runs.
    virtual void BeforeStep(float /*delta*/) {}
    // Shows the frame just run. False once the run should end (a screenshot was written).
    virtual bool Present() = 0;

    // The renderer drawing the frames (none for headless runs).
    virtual Renderer* renderer() { return nullptr; }

    // Why the run failed, or empty (a screenshot that could not be written).
    const std::string& error() const { return error_; }

    // One whole frame: events, the frame loop's step, present. False when the run is over.
    bool RunFrame();

  protected:
    std::string error_;
};

std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options);
// Null with `error` set when no window or context can be had (no display, no GL 3.3).
std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error);
// Null with `error` set when no offscreen context can be had or the file name is empty.
std::unique_ptr<Backend> CreateScreenshotBackend(const BackendOptions& options, std::string& error);

// A window position (SDL: top-left origin, in window points) to screen pixels (bottom-left
// origin, y up, drawable pixels), at the centre of the pixel.
glm::vec2 WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize);
// A touch position (0..1 across the window from the top-left) to screen pixels.
glm::vec2 TouchToScreen(glm::vec2 normalized, glm::ivec2 drawableSize);

// The real-time delta of a frame: never negative, at most kMaxRealDelta (a long stall, a
// debugger stop or a dragged window must not throw the game a huge step).
constexpr float kMaxRealDelta = 1.0f / 10.0f;
float ClampRealDelta(double seconds);

}  // namespace engine
