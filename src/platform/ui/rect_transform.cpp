/*
 * Works out canvas and screen rectangles from anchors, pivot and scale each time they are asked
 * for. placement() recurses up the parent RectTransforms and PlaceIn adds one level on the way
 * back, so a query sees current values but costs a walk up the tree. The size setters solve the
 * same formula backwards for sizeDelta.
 */
#include "platform/ui/rect_transform.h"

#include <glm/common.hpp>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"

namespace engine {

TALKISLE_COMPONENT(RectTransform);

// A negative scale swaps the corners, so they are sorted again: origin 100, scale -1 and local -20
// to 80 give 20 to 120.
Rect RectPlacement::canvasRect() const {
    glm::vec2 a = origin + scale * rect.min();
    glm::vec2 b = origin + scale * rect.max();
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

RectTransform* RectTransform::parentRect() const {
    for (SceneObject* o = object().parent(); o; o = o->parent())
        if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Runs to the top without stopping, so with nested canvases the outermost one wins.
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

// On one axis, in an unscaled parent from 0 to 1000, anchors 0 and 1, pivot 0.5, position 10 and
// sizeDelta -40 give size 960 with the pivot at 510: the element spans 30 to 990.
RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
    const Rect& pr = parent.rect;
    const glm::vec2 size = SizeIn(pr.size());
    const glm::vec2 anchorPoint =
        pr.min() + pr.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
    const glm::vec2 local = anchorPoint + anchoredPosition;
    const glm::vec3& s = object().transform.localScale();
    RectPlacement p;
    // The offset takes the parent's scale only; this element's own scale acts around its pivot.
    p.origin = parent.origin + parent.scale * local;
    p.scale = parent.scale * glm::vec2(s.x, s.y);
    p.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    return p;
}

RectPlacement RectTransform::placement() const {
    // A root canvas ends the recursion, and its own anchors play no part.
    if (Canvas* c = object().GetComponent<Canvas>(); c && c->isRootCanvas())
        return c->rootPlacement();
    RectTransform* parent = parentRect();
    if (!parent) return PlaceIn(RectPlacement{});
    return PlaceIn(parent->placement());
}

Rect RectTransform::screenRect() const {
    Rect r = worldRect();
    Canvas* c = rootCanvas();
    const float f = c ? c->scaleFactor() : 1.0f;
    return {r.x * f, r.y * f, r.width * f, r.height * f};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    Canvas* c = rootCanvas();
    const float f = c ? c->scaleFactor() : 1.0f;
    RectPlacement p = placement();
    glm::vec2 s = p.scale;
    if (s.x == 0.0f) s.x = 1.0f;
    if (s.y == 0.0f) s.y = 1.0f;
    return (screen / f - p.origin) / s;
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    Canvas* c = rootCanvas();
    const float f = c ? c->scaleFactor() : 1.0f;
    RectPlacement p = placement();
    return (p.origin + p.scale * local) * f;
}

void RectTransform::SetSizeIn(Axis axis, float size, glm::vec2 parentSize) {
    const int i = static_cast<int>(axis);
    // Inverse of SizeIn: size 300 in a parent of 1000 with anchors 0.25 and 0.75 needs 300 - 500 =
    // -200.
    sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = parentRect();
    glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0.0f);
    SetSizeIn(axis, size, parentSize);
}

void RectTransform::SetSize(glm::vec2 size) {
    RectTransform* parent = parentRect();
    glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0.0f);
    SetSizeIn(Axis::Horizontal, size.x, parentSize);
    SetSizeIn(Axis::Vertical, size.y, parentSize);
}

void RectTransform::LoadFields(Fields& f) {
    if (f.has("anchor")) {
        glm::vec2 a = anchorMin;
        f.read("anchor", a);
        anchorMin = anchorMax = a;
    }
    f.read("anchorMin", anchorMin);
    f.read("anchorMax", anchorMax);
    f.read("pivot", pivot);
    f.read("pos", anchoredPosition);
    f.read("size", sizeDelta);
    f.read("clip", clipsChildren);
}

}  // namespace engine
