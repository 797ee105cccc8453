// The frame loop. One frame, in this order:
//   1 before-first-frame steps   2 input            3 physics (trigger contacts)
//   4 sequences, delayed calls   5 animation         6 cameras and UI layout
//   7 render                     8 deferred destroys
// Engine modules (input, physics, UI, ...) plug into phases 2, 3, 5, 6 and 7 as systems; the
// loop itself knows none of them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class Phase { Input = 0, Physics, Animation, Layout, Render, Count };

// A module that runs work in one or more phases of every frame.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void Run(Phase phase) = 0;
    virtual void Reset() {}
};

class FrameLoop {
  public:
    // Registers a system for a phase; systems of one phase run in order of `priority`, then
    // of registration. The loop keeps a non-owning pointer.
    static void Add(Phase phase, FrameSystem* system, int priority = 0);
    static void Remove(FrameSystem* system);

    // Runs one frame of `delta` seconds. Fixed-step runs pass the same delta every frame.
    static void Step(float delta);
    // Time since start as of the next frame when stepping with real time.
    static double NextTime(float delta);

    // Pauses time: sequences wait and Step does nothing but pump phases 2, 6 and 7.
    static void SetPaused(bool paused);
    static bool Paused();

    // Clears scenes, sequences, pending steps, time and every system's state (tests).
    static void ResetAll();
};

}  // namespace engine
