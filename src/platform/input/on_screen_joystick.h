// An on-screen joystick: a stick the player drags with a finger, read as a horizontal and a
// vertical axis in -1..1.
//
// The control sits on a rectangle that takes presses (an Image with raycastTarget on the
// joystick's object or below it); its child `background` is the stick's ring and the
// background's child `handle` the knob. A press counts as the first drag. Each drag measures
// the pointer's offset from the ring's centre in ring radii (so on any screen size the rim is
// 1), keeps the axes the axis options allow, zeroes input within the dead zone, limits it to
// length 1, and moves the handle to input × radius × handleRange. A release returns the input
// to zero and the handle to the centre.
//
// Fixed: the ring stays where the template puts it. Floating: the ring is hidden until a press,
// appears centred on the press point, and hides again on release.
//
// Games change the behaviour through the hooks: OnStickDrag (may refuse a drag: the stick then
// does not move), OnStickRelease (before the input returns to zero) and OnStickUP (a release
// made by code, also when no finger is down).
//
// Template fields: "mode" ("fixed" or "floating"), "handleRange" (default 1), "deadZone" (0),
// "axisOptions" ("both", "horizontal", "vertical"), "snapX", "snapY" (round an axis to -1, 0
// or 1), "background" and "handle" ("@path" of the two rectangles).
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_handlers.h"

namespace engine {

class RectTransform;

class OnScreenJoystick : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
  public:
    enum class Mode { Fixed, Floating };
    enum class AxisOptions { Both, Horizontal, Vertical };

    Mode mode = Mode::Fixed;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
    bool held() const { return held_; }

    // Releases the stick from code: hides a floating ring, zeroes the input, centres the handle.
    virtual void OnStickUP();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }

    void LoadFields(Fields& f) override;
    void StepCreate() override;
    void StepDisable() override;

  protected:
    // Called on every drag (a press is the first) with the pointer's offset from the ring's
    // centre in ring radii, before axis options, dead zone and limits. Returning false ignores
    // the drag: input and handle stay as they are.
    virtual bool OnStickDrag(const glm::vec2& rawInput);
    // Called when the finger lifts, after a floating ring is hidden and before the input
    // returns to zero.
    virtual void OnStickRelease();

    // Zeroes the input and centres the handle.
    void ResetStick();
    void ShowBackground(bool show);

  private:
    glm::vec2 input_{0.0f};
    bool held_ = false;
};

}  // namespace engine
