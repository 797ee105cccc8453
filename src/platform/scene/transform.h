// Position, rotation and scale of a scene object, local to its parent.
//
// World space is left-handed with y up, +z forward and +x right. World values are derived
// from the parent chain on each read; hierarchies in this game are shallow.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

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
    SceneObject& owner_;
};

}  // namespace engine
