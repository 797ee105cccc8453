// Frame time as the game reads it: the frame's delta, the time since start and a frame counter.
#pragma once

#include <cstdint>

namespace engine {

class Time {
  public:
    static float deltaTime() { return delta_; }
    // Seconds since start as of the current frame, kept in double precision.
    static double time() { return time_; }
    static int64_t frameCount() { return frame_; }

    // Advances to the next frame; only the frame loop calls this.
    static void BeginFrame(float delta, double timeNow) {
        ++frame_;
        delta_ = delta;
        time_ = timeNow;
    }
    static void Reset() {
        delta_ = 0.0f;
        time_ = 0.0;
        frame_ = -1;
    }

  private:
    static inline float delta_ = 0.0f;
    static inline double time_ = 0.0;
    static inline int64_t frame_ = -1;
};

}  // namespace engine
