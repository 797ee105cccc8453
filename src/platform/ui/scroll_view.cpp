/*
 * Scrolls a content rectangle behind its viewport by drags, ScrollBy and inertia, all of which go
 * through moveContent for the axis and clamp rules. A drag places the content from positions
 * stored at its start, while LateUpdate measures the resulting speed and carries it on after the
 * release. Enabling registers the view with UiSystem; disabling or destroying it takes it out.
 */
#include "platform/ui/scroll_view.h"

#include <cmath>
#include <glm/common.hpp>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_fields.h"
#include "platform/ui/ui_system.h"

namespace engine {

TALKISLE_COMPONENT(ScrollView);

ScrollView::~ScrollView() {
    UiSystem::RemoveScrollView(this);
}

RectTransform* ScrollView::viewRect() const {
    if (viewport) return viewport.get();
    return object().GetComponent<RectTransform>();
}

// Measured in the parent's space because anchoredPosition is in those units and the content itself
// moves during the drag.
glm::vec2 ScrollView::pointerLocal(glm::vec2 screen) const {
    RectTransform* parent = content ? content->parentRect() : nullptr;
    return parent ? parent->ScreenToLocal(screen) : screen;
}

glm::vec2 ScrollView::moveContent(glm::vec2 pos) {
    if (!content) return glm::vec2(0.0f);
    if (!horizontal) pos.x = content->anchoredPosition.x;
    if (!vertical) pos.y = content->anchoredPosition.y;
    content->anchoredPosition = pos;
    RectTransform* view = viewRect();
    if (movement != Movement::Clamped || !view) return glm::vec2(0.0f);

    // Rectangles are computed on demand, so these already include the position just written.
    const Rect c = content->worldRect();
    const Rect v = view->worldRect();
    glm::vec2 offset(0.0f);
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float cmin = c.min()[a], cmax = c.max()[a];
        const float vmin = v.min()[a], vmax = v.max()[a];
        // Content smaller than the viewport counts as viewport-sized, grown away from its
        // pivot, so it rests at its pivot side.
        const float excess = (vmax - vmin) - (cmax - cmin);
        // With a viewport from 0 to 500, content from 150 to 450 and pivot 1, the excess of 200
        // all goes below: -50 to 450. The top edge is then 50 short, and the content moves up to
        // end at 500.
        if (excess > 0.0f) {
            cmin -= excess * content->pivot[a];
            cmax += excess * (1.0f - content->pivot[a]);
        }
        if (cmin > vmin)
            offset[a] = vmin - cmin;
        else if (cmax < vmax)
            offset[a] = vmax - cmax;
    }
    if (offset == glm::vec2(0.0f)) return offset;
    RectTransform* parent = content->parentRect();
    // The offset is in canvas units and must be converted: 30 under a parent scale of 2 is 15 in
    // anchoredPosition.
    glm::vec2 scale = parent ? parent->placement().scale : glm::vec2(1.0f);
    if (scale.x == 0.0f) scale.x = 1.0f;
    if (scale.y == 0.0f) scale.y = 1.0f;
    const glm::vec2 local = offset / scale;
    content->anchoredPosition += local;
    return local;
}

void ScrollView::ScrollBy(glm::vec2 delta) {
    StopMovement();
    if (content) moveContent(content->anchoredPosition + delta);
}

void ScrollView::OnPointerDown(PointerEventData&) {
    StopMovement();
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    dragStartContent_ = content->anchoredPosition;
    dragStartPointer_ = pointerLocal(e.position);
}

void ScrollView::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Placed from the drag's start rather than step by step, so a pointer dragged past the clamp
    // must come back that far before the content moves again.
    moveContent(dragStartContent_ + (pointerLocal(e.position) - dragStartPointer_));
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollView::LateUpdate(float dt) {
    if (!content || dt <= 0.0f) return;
    glm::vec2 pos = content->anchoredPosition;
    if (dragging_) {
        // Smooths the speed over frames: a dt of 0.02 blends in a fifth of the new value, and 0.1
        // or more replaces the old one. Holding still before the release therefore lets the glide
        // die down.
        if (havePrev_ && inertia)
            velocity_ = glm::mix(velocity_, (pos - prevPosition_) / dt, std::min(dt * 10.0f, 1.0f));
    } else if (!inertia) {
        velocity_ = glm::vec2(0.0f);
    } else if (velocity_ != glm::vec2(0.0f)) {
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.135,
        // 1000 falls to 135. Decay alone would not reach zero, hence the cutoff below 1.
        velocity_ *= std::pow(decelerationRate, dt);
        for (int a = 0; a < 2; ++a)
            if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        const glm::vec2 correction = moveContent(pos + velocity_ * dt);
        for (int a = 0; a < 2; ++a)
            if (correction[a] != 0.0f) velocity_[a] = 0.0f;  // stopped by an edge
        pos = content->anchoredPosition;
    }
    prevPosition_ = pos;
    havePrev_ = true;
}

void ScrollView::StepCreate() {
    // The viewport is settled first because the content is looked up beneath it.
    if (!viewport)
        if (SceneObject* v = object().FindChild("Viewport"))
            viewport = v->GetComponent<RectTransform>();
    if (!content) {
        SceneObject* holder = viewport ? &viewport->object() : &object();
        if (SceneObject* c = holder->FindChild("Content"))
            content = c->GetComponent<RectTransform>();
    }
}

void ScrollView::StepEnable() {
    UiSystem::AddScrollView(this);
    if (RectTransform* v = viewRect()) v->clipsChildren = true;
    // The content may have moved while disabled; an old position would show up as a burst of
    // speed.
    havePrev_ = false;
}

void ScrollView::StepDisable() {
    UiSystem::RemoveScrollView(this);
    if (RectTransform* v = viewRect()) v->clipsChildren = false;
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollView::LoadFields(Fields& f) {
    f.readRef("content", content);
    f.readRef("viewport", viewport);
    f.read("horizontal", horizontal);
    f.read("vertical", vertical);
    ReadEnum(f, "movement", movement,
             {{"clamped", Movement::Clamped}, {"unrestricted", Movement::Unrestricted}});
    f.read("inertia", inertia);
    f.read("decelerationRate", decelerationRate);
}

}  // namespace engine
