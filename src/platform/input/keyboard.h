// The keys a desktop player uses: arrows and WASD to steer, Enter and Space to pick, 1 to 3 for
// the offered lines, Escape (and a phone's Back) for the settings and closing windows, J for the
// jobs journal. The
// backend queues presses and releases; at the start of each frame's input phase they become
// the held state and this frame's presses, which game code reads. Main thread only.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Enter,
    Space,
    Digit1,
    Digit2,
    Digit3,
    Escape,
    J,
    Count
};

class Keyboard {
  public:
    // The backend's side. Queued keys take effect in the next input phase.
    static void QueueDown(Key key);
    static void QueueUp(Key key);
    // Lets go of every key (the window lost focus, so releases would never come).
    static void ReleaseAll();

    static bool Held(Key key);
    // Went down in this frame's input phase.
    static bool Pressed(Key key);
    // The steering keys as a stick: x right, y up, each -1, 0 or 1, no longer than 1.
    static glm::vec2 Steering();

    // The key of a name: left, right, up, down, w, a, s, d, enter, space, 1, 2, 3, escape, j.
    static std::optional<Key> FromName(std::string_view name);

    // Applies the queued keys (the input phase does this; tests may too).
    static void Update();
    static void Reset();
};

}  // namespace engine
