// ScrollView: a viewport that clips a larger content rectangle, scrolled by dragging.
//
// The viewport (child "Viewport" unless a template names one; the scroll view's own
// rectangle when there is none) clips everything below it, for drawing and for hit tests.
// Dragging anywhere on a raycast target inside the scroll view moves the content along the
// enabled axes; with Clamped movement the drag cannot pull the content's edges inside the
// viewport (content smaller than the viewport stays put at its pivot side). After a release
// the content glides on (inertia) and slows down by decelerationRate per second. Positions
// the game sets on the content itself are left as they are.
#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/pointer_handlers.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class ScrollView : public Component, public IPointerDownHandler, public IDragHandler {
  public:
    enum class Movement { Clamped, Unrestricted };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    Movement movement = Movement::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;

    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    // Moves the content by `delta` (units of the content's parent) as a drag would, clamped
    // the same way, and stops any glide: for keys and buttons that scroll.
    void ScrollBy(glm::vec2 delta);
    bool dragging() const { return dragging_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // The layout pass, once per frame before the layout: inertia and the drag's velocity.
    void LateUpdate(float dt);

    ~ScrollView() override;

    void StepCreate() override;
    void StepEnable() override;
    void StepDisable() override;
    void LoadFields(Fields& fields) override;

  private:
    RectTransform* viewRect() const;
    // Moves the content's anchored position to `pos`, clamped when asked; returns the
    // correction the clamp applied (content-parent units).
    glm::vec2 moveContent(glm::vec2 pos);
    glm::vec2 pointerLocal(glm::vec2 screen) const;

    bool dragging_ = false;
    glm::vec2 velocity_{0.0f};
    glm::vec2 dragStartContent_{0.0f};
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    bool havePrev_ = false;
};

}  // namespace engine
