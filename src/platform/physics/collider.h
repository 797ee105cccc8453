// Base of the collision volumes: a centre offset, a trigger flag and the object's layer.
//
// A collider takes part in physics while it is enabled and its object is active in hierarchy.
// Trigger contacts begin when a trigger and another collider start to overlap: each frame's
// physics step calls StepContact(other) once on the running components of both objects (and of
// the attached rigid body's object when it is another one). Solid colliders also keep
// characters moved by root motion out of them (see physics.h).
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/physics/shapes.h"
#include "platform/scene/component.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
  public:
    glm::vec3 center{0.0f};  // in the object's local frame
    bool isTrigger = false;

    int layer() const;
    // The first rigid body on this object or above it, or none.
    Rigidbody* attachedRigidbody() const;
    // The volume in world space as of now (position, rotation and scale of the object).
    virtual physics::Shape WorldShape() const = 0;

    void LoadFields(Fields& f) override;
    void StepEnable() override;
    void StepDisable() override;
    ~Collider() override;

    // Physics bookkeeping.
    uint32_t physicsId() const { return physicsId_; }
    const physics::Aabb& bounds() const { return bounds_; }

  protected:
    // World scale of the object along its local axes; sets the centre's world position.
    glm::vec3 worldFrame(glm::vec3& worldCenter) const;

  private:
    friend class PhysicsWorld;
    uint32_t physicsId_ = 0;  // 0 while not registered
    physics::Aabb bounds_;
    physics::Shape shape_;
    const void* group_ = nullptr;  // rigid body or object, as of step groupStep_
    uint64_t groupStep_ = 0;
};

}  // namespace engine
