// The UI event system: in the input phase (after the pointer devices, priority 100) it turns
// each pointer event of the frame into UI events: presses hit-tested against raycast targets,
// top-most first (canvases by sort order; within one, later siblings and children on top),
// clicks, drags and releases (see pointer_handlers.h), then hands queued text to the focused
// input field. Presses that hit a raycast target are consumed by the UI: game input asks
// PressConsumed / IsOverUI to ignore presses on buttons.
#pragma once

#include <glm/vec2.hpp>

#include "platform/input/pointer.h"

namespace engine {

class Graphic;
class InputField;

class EventSystem {
  public:
    // The top-most enabled raycast-target graphic under a screen point, or nothing. Uses the
    // rectangles as they are now.
    static Graphic* Raycast(glm::vec2 screen);
    static bool IsOverUI(glm::vec2 screen) { return Raycast(screen) != nullptr; }
    static bool IsPointerOverUI(PointerDevice device);
    // The device's current (or last) press began over a raycast target. Correct at any point
    // of the frame: before the event system has run this frame it hit-tests the new press.
    static bool PressConsumed(PointerDevice device);

    // Movement in pixels before a press becomes a drag (default 10).
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    // The input field that gets typed text, or nothing.
    static InputField* Focused();
    static void SetFocus(InputField* field);  // nothing: no focus (ends editing)

    // Runs the frame's UI input; the frame loop calls it (tests may too).
    static void Process();
    static void Reset();
};

}  // namespace engine
