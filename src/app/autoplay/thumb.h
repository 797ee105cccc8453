// The bot's thumb on the on-screen stick: pressed on the stick's area, then dragged from
// there towards where the player should run, frame by frame, and lifted off, as a player's
// thumb does. It shares the touch screen with the tapping finger, one at a time.
#pragma once

#include <glm/vec2.hpp>

namespace talkisle::app {

class Thumb {
  public:
    // Puts the thumb down at `press` if it is up (this frame), else drags it to `to`.
    void Steer(glm::vec2 press, glm::vec2 to);
    // Lifts the thumb if it is down; true when it did (this frame is spent).
    bool Lift();
    bool down() const { return down_; }

  private:
    bool down_ = false;
    glm::vec2 at_{0.0f};
};

}  // namespace talkisle::app
