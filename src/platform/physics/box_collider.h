// A box that turns with its object: `size` along the object's local axes around the centre.
#pragma once

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};  // scaled by the object's scale
    physics::Shape WorldShape() const override;
    void LoadFields(Fields& f) override;
};

}  // namespace engine
