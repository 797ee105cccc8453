// The tutorial window of a level: opened when a level that has one starts ("UI/Guide N" for
// level N), closed by the next touch: a tap on the guide itself (which takes the tap, so the
// player does not also walk), a touch anywhere else, or in stick steering the first drag of
// the stick. At most one is open at a time, and it goes with its level.
//
// Template fields: "text" and "hint" ("@path" of the two labels), "stickText" and
// "stickHint" (what they say instead to players who steer with the stick; empty keeps the
// template's own text), "tapPicture" and "stickPicture" ("@path" of the two drawings of how to
// walk: a tap on the ground, a drag of the stick; the one for the other steering is hidden).
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "core/tq_ui_base.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"
#include "platform/ui/pointer_handlers.h"

namespace engine {
class Label;
}

class Guide : public TQUIBase<Guide>, public engine::IPointerDownHandler {
  public:
    engine::Ref<engine::Label> text, hint;
    std::string stickText, stickHint;
    engine::Ref<engine::SceneObject> tapPicture, stickPicture;

    // Opens the current level's guide under the popup layer. Nothing while a guide is open,
    // and nothing for a level without a guide template.
    static Guide* OnCreate();

    // Start-touch handler: any touch closes the guide (position and time are not used).
    void CloseGuide(glm::vec2 screenPosition, float time);
    // A press on the guide closes it.
    void OnPointerDown(engine::PointerEventData& e) override;

    void LoadFields(engine::Fields& fields) override;
    void StepEnable() override;
    // Replaces the base's show pass: a guide hides nothing.
    void StepDisable() override;

  private:
    // Closes the guide once the on-screen stick is held.
    engine::Sequence CloseOnStick();
};
