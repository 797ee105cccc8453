// The marker at the point the player runs to in touch steering. It lives two seconds and
// vanishes at once when the player walks into it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/time/sequence.h"

class TouchPoint : public engine::Component {
  public:
    static constexpr float kLifeSeconds = 2.0f;

    // Copies the template "TouchPoint" into the scene and places it at `pos`.
    static TouchPoint* OnCreate(const glm::vec3& pos);

    void StepFirstFrame() override;
    void StepContact(engine::Collider& other) override;

  private:
    engine::Sequence OnLive();
};
