// A sphere volume around the collider's centre.
#pragma once

#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  // scaled by the largest axis of the object's scale
    physics::Shape WorldShape() const override;
    void LoadFields(Fields& f) override;
};

}  // namespace engine
