// Pointer event interfaces: a component implements the ones it wants, and the event system
// delivers to the nearest object at or above the hit raycast target that has an enabled
// component implementing it (every such component on that object gets the call, in order).
//
//   press      OnPointerDown   the pressed object (nearest IPointerDownHandler)
//   release    OnPointerUp     the same object, wherever the pointer is now
//   click      OnPointerClick  nearest IPointerClickHandler, when press and release hit it
//   drag       OnBeginDrag / OnDrag / OnEndDrag    nearest IDragHandler at the press; the
//              drag starts once the pointer has moved dragThreshold pixels (at once for a
//              handler whose UseDragThreshold() is false). A drag taken by another object
//              than the pressed one cancels the press: it gets OnPointerUp and no click.
#pragma once

#include <glm/vec2.hpp>

#include "platform/input/pointer.h"
#include "platform/scene/ref.h"

namespace engine {

class SceneObject;
class Graphic;

struct PointerEventData {
    PointerDevice device = PointerDevice::Mouse;
    glm::vec2 position{0.0f};       // screen pixels now, origin bottom-left
    glm::vec2 delta{0.0f};          // movement since the previous event of this press
    glm::vec2 pressPosition{0.0f};  // where the press began
    double pressTime = 0.0;
    bool dragging = false;
    Ref<SceneObject> pressTarget;  // the raycast target the press hit
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& /*e*/) {}
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData& /*e*/) {}
    // False: drag events from the first movement (a joystick), not after the threshold.
    virtual bool UseDragThreshold() const { return true; }
};

}  // namespace engine
