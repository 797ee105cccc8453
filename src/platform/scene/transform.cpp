/*
 * Converts between local and world values by recursing up the parent chain to the root, where the
 * two are the same. Nothing is cached, so a moved parent shows in the next read, and a call costs
 * one step per ancestor.
 */
#include "platform/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/scene_object.h"

namespace engine {

namespace {
const Transform* parentTransform(const SceneObject& o) {
    return o.parent() ? &o.parent()->transform : nullptr;
}
}  // namespace

// Scale applies first, then rotation, then translation: unrotated at x 3 with scale 2, the local
// point x 1 lands at x 5.
glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                      glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    const Transform* p = parentTransform(owner_);
    return p ? p->localToWorld() * local : local;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::position() const {
    const Transform* p = parentTransform(owner_);
    return p ? p->transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parentTransform(owner_);
    // With the parent unrotated at x 10 with scale 2, world x 16 is stored as local x 3.
    localPosition = p ? glm::vec3(glm::inverse(p->localToWorld()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parentTransform(owner_);
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parentTransform(owner_);
    // Solves parent * local = world for local; normalizing removes the rounding error of the
    // product.
    localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

}  // namespace engine
