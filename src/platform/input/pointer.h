// Pointer devices: the mouse (position and left button) and the touch screen (primary touch
// press and position). Backends and the autoplay bot queue raw pointer events; at the input
// phase of each frame the queued events become device state, which the action maps and the UI
// event system read. Positions are screen pixels, origin bottom-left, y up.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

enum class PointerDevice { Mouse, Touch };

struct PointerEvent {
    enum class Kind { Press, Move, Release };
    PointerDevice device;
    Kind kind;
    glm::vec2 position;
};

// State of one device as of the current frame.
struct PointerState {
    bool pressed = false;  // button or primary touch is down
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};   // movement since the previous frame
    double pressTime = 0.0;  // time of the frame the current press began
};

class Pointers {
  public:
    // Queue an event; it takes effect at the next input phase. Several events may be queued for
    // one frame: a press and a release in the same frame still count as one press and release.
    static void Queue(const PointerEvent& e);
    static void Press(PointerDevice d, glm::vec2 pos) {
        Queue({d, PointerEvent::Kind::Press, pos});
    }
    static void Move(PointerDevice d, glm::vec2 pos) { Queue({d, PointerEvent::Kind::Move, pos}); }
    static void Release(PointerDevice d, glm::vec2 pos) {
        Queue({d, PointerEvent::Kind::Release, pos});
    }

    static const PointerState& Mouse();
    static const PointerState& Touch();
    static const PointerState& Get(PointerDevice d) {
        return d == PointerDevice::Mouse ? Mouse() : Touch();
    }
    // The device whose state changed last (for code that reads "the pointer").
    static PointerDevice LastUsed();
    // Events applied in this frame's input phase, in order (the UI event system reads these).
    static const std::vector<PointerEvent>& FrameEvents();

    // Applies queued events; called once per frame by the input phase.
    static void Update();
    static void Reset();
};

}  // namespace engine
