/*
 * Turns pointer positions and assigned numbers into a clamped value and shows it through the
 * anchors of the fill and the handle. A pointer position becomes a 0..1 fraction, then a value,
 * and ends in set, which updates the visuals before it notifies, so handlers see the slider
 * already moved.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/ui/ui_fields.h"

namespace engine {

TALKISLE_COMPONENT(Slider);

namespace {
int axisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
bool reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

void Slider::set(float v, bool notify) {
    if (std::isnan(v)) v = min_;  // a NaN would stick: every later comparison fails
    // std::clamp needs ordered bounds, and setRange accepts them in either order.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    // Compared after clamping, so dragging on past an end does not notify again: at 1 with maximum
    // 1, setting 1.5 changes nothing.
    const bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.Invoke(*this, "value-changed handler", value_);
}

// Setting the current value again pulls it into the new range and redraws: 5 in 0..10 becomes 3,
// with a notification, when the range shrinks to 0..3.
void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    set(value_, true);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::updateVisuals() {
    const int axis = axisOf(direction);
    const bool rev = reversed(direction);
    const float n = normalizedValue();
    // At 0.3 the fill spans anchors 0..0.3, or 0.7..1 when reversed.
    if (fillRect) {
        fillRect->anchorMin[axis] = rev ? 1.0f - n : 0.0f;
        fillRect->anchorMax[axis] = rev ? 1.0f : n;
    }
    if (handleRect) handleRect->anchorMin[axis] = handleRect->anchorMax[axis] = rev ? 1.0f - n : n;
}

void Slider::setFromPointer(glm::vec2 screen) {
    // The parent is the measure because the fill itself changes size with the value.
    RectTransform* area = fillRect     ? fillRect->parentRect()
                          : handleRect ? handleRect->parentRect()
                                       : nullptr;
    if (!area) return;
    const int axis = axisOf(direction);
    const Rect r = area->rect();
    const float extent = r.size()[axis];
    if (extent <= 0.0f) return;
    // In an area spanning -100..100, a pointer at local 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed.
    float n = std::clamp((area->ScreenToLocal(screen)[axis] - r.min()[axis]) / extent, 0.0f, 1.0f);
    if (reversed(direction)) n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (usable()) setFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (usable()) setFromPointer(e.position);
}

void Slider::StepEnable() {
    Selectable::StepEnable();
    updateVisuals();
}

void Slider::LoadFields(Fields& f) {
    Selectable::LoadFields(f);
    f.read("minValue", min_);
    f.read("maxValue", max_);
    if (min_ > max_) {
        f.error("maxValue", "must not be below minValue");
        std::swap(min_, max_);
    }
    float v = value_;
    f.read("value", v);
    // Assigned directly, so loading notifies nobody; StepEnable brings the visuals up to date.
    value_ = std::clamp(v, min_, max_);
    f.readRef("fill", fillRect);
    f.readRef("handle", handleRect);
    ReadEnum(f, "direction", direction,
             {{"leftToRight", Direction::LeftToRight},
              {"rightToLeft", Direction::RightToLeft},
              {"bottomToTop", Direction::BottomToTop},
              {"topToBottom", Direction::TopToBottom}});
}

}  // namespace engine
