// An upright capsule: `height` from bottom to top along world y (the hemispheres included),
// `radius` around its vertical axis. Characters stand in these.
#pragma once

#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;  // scaled by the larger horizontal scale of the object
    float height = 2.0f;  // scaled by the vertical scale; never less than 2 * radius
    physics::Shape WorldShape() const override;
    void LoadFields(Fields& f) override;
};

}  // namespace engine
