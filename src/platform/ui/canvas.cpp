/*
 * Converts between screen pixels and canvas units and keeps the canvas registered with UiSystem
 * while it is enabled. scaleFactor is the base: size divides the screen by it, and rootPlacement
 * builds the root rectangle from that size. Both are worked out on each call, so a new screen size
 * or field value counts at once.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/device/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_fields.h"
#include "platform/ui/ui_system.h"

namespace engine {

TALKISLE_COMPONENT(Canvas);

const Image* UiDrawItem::image() const {
    // The kind alone decides the cast, so code that fills a draw item must keep kind and graphic
    // in step.
    return kind == Kind::Image ? static_cast<const Image*>(graphic) : nullptr;
}
const Label* UiDrawItem::label() const {
    return kind == Kind::Text ? static_cast<const Label*>(graphic) : nullptr;
}

Canvas::~Canvas() {
    UiSystem::RemoveCanvas(this);
}

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // A zero here would give a zero or infinite factor, and size divides by the result.
    if (w <= 0.0f || h <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    const float fx = w / referenceResolution.x, fy = h / referenceResolution.y;
    switch (scaleMode) {
        case ScaleMode::Expand:
            return std::min(fx, fy);
        case ScaleMode::Shrink:
            return std::max(fx, fy);
        default: {
            const float t = std::clamp(match, 0.0f, 1.0f);
            // Blending logarithms keeps opposite factors balanced: fx 2 and fy 0.5 at match 0.5
            // give 1, where a plain average would give 1.25.
            return std::exp2(std::log2(fx) * (1.0f - t) + std::log2(fy) * t);
        }
    }
}

glm::vec2 Canvas::size() const {
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) /
           scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const {
    return object().GetComponent<RectTransform>();
}

RectPlacement Canvas::rootPlacement() const {
    const glm::vec2 s = size();
    RectTransform* rt = rectTransform();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    RectPlacement p;
    // With a centred pivot and a size of 1080 × 1920 the origin is (540, 960) and the rectangle
    // starts at (-540, -960) from it.
    p.origin = pivot * s;
    p.scale = glm::vec2(1.0f);
    p.rect = Rect(-pivot.x * s.x, -pivot.y * s.y, s.x, s.y);
    return p;
}

const std::vector<Canvas*>& Canvas::All() {
    return UiSystem::Canvases();
}

void Canvas::StepCreate() {
    if (!rectTransform()) object().AddComponent<RectTransform>();
}

void Canvas::StepEnable() {
    UiSystem::AddCanvas(this);
}

void Canvas::StepDisable() {
    UiSystem::RemoveCanvas(this);
    drawList_.clear();
}

void Canvas::LoadFields(Fields& f) {
    f.read("referenceResolution", referenceResolution);
    ReadEnum(f, "scaleMode", scaleMode,
             {{"expand", ScaleMode::Expand},
              {"shrink", ScaleMode::Shrink},
              {"match", ScaleMode::MatchWidthOrHeight}});
    f.read("match", match);
    f.read("sortOrder", sortOrder);
}

}  // namespace engine
