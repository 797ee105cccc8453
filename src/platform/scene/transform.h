// Position, rotation and scale of a scene object, local to its parent.
//
// World space is left-handed with y up, +z forward and +x right. The world matrix and rotation
// are kept from one read to the next: a change of the local values, or of the parent, marks this
// transform and every one below it to be worked out again on the next read.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& local);
    void setLocalRotation(const glm::quat& local);
    void setLocalScale(const glm::vec3& local);

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);

    glm::vec3 forward() const;  // world direction of local +z
    glm::vec3 right() const;    // world direction of local +x
    glm::vec3 up() const;       // world direction of local +y

    // Moves by a world-space offset.
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

    glm::mat4 localToWorld() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;

  private:
    friend class SceneObject;  // tells a transform its parent changed
    // Marks this transform and all below it. A transform whose world values are current has
    // current ones above it, so a marked one has only marked ones below and the walk stops there.
    void markChanged();
    void update() const;

    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool changed_ = true;
};

}  // namespace engine
