// Slider: a value between minValue and maxValue (0..1 by default), always kept inside them.
// The fill rectangle's anchors follow the value (a bar that fills along the direction) and
// the handle's anchors sit at it. When interactable, pressing or dragging on the slider sets
// the value from the pointer's place along the fill area (the fill's parent rectangle).
#pragma once

#include "platform/scene/signal.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Signal<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void SetValueWithoutNotify(float v) { set(v, false); }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float n) { setValue(min_ + (max_ - min_) * n); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }

    void StepEnable() override;
    void LoadFields(Fields& fields) override;

  private:
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(glm::vec2 screen);

    float value_ = 0.0f;
    float min_ = 0.0f, max_ = 1.0f;
};

}  // namespace engine
