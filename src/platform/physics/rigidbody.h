// A rigid body. This game moves its bodies by code and animation only; the body groups the
// colliders of its object and children (they never touch each other) and carries the kinematic
// flag that game code switches.
#pragma once

#include "platform/scene/component.h"

namespace engine {

class Rigidbody : public Component {
  public:
    bool isKinematic = false;
    void LoadFields(Fields& f) override;
    void StepEnable() override;
    void StepDisable() override;
    ~Rigidbody() override;
};

}  // namespace engine
