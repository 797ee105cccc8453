/*
 * Computes world values lazily from local ones. Setters store a local value and mark the subtree
 * changed; a later read goes through update, which first brings the parent chain up to date. World
 * setters convert into the parent's space and then use the local setters.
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

void Transform::markChanged() {
    if (changed_) return;
    changed_ = true;
    for (const auto& child : owner_.children()) child->transform.markChanged();
}

void Transform::setLocalPosition(const glm::vec3& local) {
    localPosition_ = local;
    markChanged();
}

void Transform::setLocalRotation(const glm::quat& local) {
    localRotation_ = local;
    markChanged();
}

void Transform::setLocalScale(const glm::vec3& local) {
    localScale_ = local;
    markChanged();
}

void Transform::update() const {
    if (!changed_) return;
    // Applied right to left: scale, rotation, translation. With scale 2 and position (5,0,0), the
    // unrotated point (1,0,0) lands at (7,0,0).
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parentTransform(owner_);
    world_ = p ? p->localToWorld() * local : local;
    worldRotation_ = p ? p->rotation() * localRotation_ : localRotation_;
    // Cleared after the parent was read and so made current, which the early stop in markChanged
    // relies on.
    changed_ = false;
}

glm::mat4 Transform::localToWorld() const {
    update();
    return world_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::position() const {
    const Transform* p = parentTransform(owner_);
    // Needs only the parent's matrix, so this transform may stay marked.
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parentTransform(owner_);
    // With an unrotated, unscaled parent at (10,0,0), world (12,0,0) is stored as local (2,0,0).
    setLocalPosition(p ? glm::vec3(glm::inverse(p->localToWorld()) * glm::vec4(world, 1.0f))
                       : world);
}

glm::quat Transform::rotation() const {
    update();
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parentTransform(owner_);
    // Undoes rotation() = parent * local; normalizing keeps rounding errors from building up.
    setLocalRotation(p ? glm::normalize(glm::inverse(p->rotation()) * world) : world);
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
