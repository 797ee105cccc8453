/*
 * Turns collider components into world-space shapes and keeps the physics world's lists in step
 * with which components are running. Each shape is built on demand from the transform, with
 * worldFrame supplying the centre and the scale along each axis. Enabling a component registers it
 * and disabling removes it; the destructors remove it as well, because the world holds raw
 * pointers.
 */
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"

namespace engine {

TALKISLE_COMPONENT(SphereCollider);
TALKISLE_COMPONENT(CapsuleCollider);
TALKISLE_COMPONENT(BoxCollider);
TALKISLE_COMPONENT(Rigidbody);

int Collider::layer() const {
    return object().layer;
}

Rigidbody* Collider::attachedRigidbody() const {
    return object().GetComponentInParent<Rigidbody>();
}

glm::vec3 Collider::worldFrame(glm::vec3& worldCenter) const {
    const glm::mat4 m = transform().localToWorld();
    worldCenter = glm::vec3(m * glm::vec4(center, 1.0f));
    // The column lengths are the scales, so a mirrored axis comes out positive: a scale of -2
    // gives 2.
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}

void Collider::LoadFields(Fields& f) {
    f.read("center", center);
    f.read("isTrigger", isTrigger);
}

void Collider::StepEnable() {
    PhysicsWorld::Get().Register(*this);
}
void Collider::StepDisable() {
    PhysicsWorld::Get().Unregister(*this);
}
Collider::~Collider() {
    // An id of 0 means the collider is already off the list, so the world need not be touched.
    if (physicsId_ != 0) PhysicsWorld::Get().Unregister(*this);
}

physics::Shape SphereCollider::WorldShape() const {
    glm::vec3 c;
    const glm::vec3 s = worldFrame(c);
    return physics::Shape::Sphere(c, radius * std::max({s.x, s.y, s.z}));
}

void SphereCollider::LoadFields(Fields& f) {
    Collider::LoadFields(f);
    f.read("radius", radius);
    if (radius < 0.0f) {
        f.error("radius", "must not be negative");
        radius = 0.0f;
    }
}

physics::Shape CapsuleCollider::WorldShape() const {
    glm::vec3 c;
    const glm::vec3 s = worldFrame(c);
    const float r = radius * std::max(s.x, s.z);
    const float h = std::max(height * s.y, 2.0f * r);
    // The segment stops one radius short of each end. With scale 1, radius 0.5 and height 2 it
    // runs 0.5 up and down from the centre; with height 0.6, h is raised to 1 and the capsule
    // becomes a sphere.
    const glm::vec3 half(0.0f, h * 0.5f - r, 0.0f);
    return physics::Shape::Capsule(c - half, c + half, r);
}

void CapsuleCollider::LoadFields(Fields& f) {
    Collider::LoadFields(f);
    f.read("radius", radius);
    f.read("height", height);
    if (radius < 0.0f) {
        f.error("radius", "must not be negative");
        radius = 0.0f;
    }
    if (height < 0.0f) {
        f.error("height", "must not be negative");
        height = 0.0f;
    }
}

physics::Shape BoxCollider::WorldShape() const {
    glm::vec3 c;
    const glm::vec3 s = worldFrame(c);
    return physics::Shape::Box(c, glm::mat3_cast(transform().rotation()),
                               glm::abs(size * s) * 0.5f);
}

void BoxCollider::LoadFields(Fields& f) {
    Collider::LoadFields(f);
    f.read("size", size);
    if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        f.error("size", "must not be negative");
        // Unlike a negative radius, which becomes zero, a negative size keeps its magnitude.
        size = glm::abs(size);
    }
}

void Rigidbody::LoadFields(Fields& f) {
    f.read("isKinematic", isKinematic);
}
void Rigidbody::StepEnable() {
    PhysicsWorld::Get().AddBody(*this);
}
void Rigidbody::StepDisable() {
    PhysicsWorld::Get().RemoveBody(*this);
}
Rigidbody::~Rigidbody() {
    // Does nothing if StepDisable has already removed the body.
    PhysicsWorld::Get().RemoveBody(*this);
}

}  // namespace engine
