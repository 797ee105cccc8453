// The bot's finger: a tap is a touch press at a screen point in one frame and its release at
// the same point in the next, queued on the engine's touch screen device like a real finger.
#pragma once

#include <glm/vec2.hpp>

namespace talkisle::app {

class Tapper {
  public:
    // Presses at `screen` (pixels, origin bottom-left) now; Update() of the next frame lifts.
    void Tap(glm::vec2 screen);
    // Call once per frame before anything else: lifts the finger of last frame's press.
    // Returns true when it did, so nothing else is pressed in this frame.
    bool Update();
    // Seconds since the last press began (large before the first).
    double SinceLastTap() const;
    // Where the last press was.
    glm::vec2 where() const { return where_; }

  private:
    bool down_ = false;
    glm::vec2 where_{0.0f};
    double lastTapTime_ = -1e9;
};

}  // namespace talkisle::app
