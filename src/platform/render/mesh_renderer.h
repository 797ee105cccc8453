// MeshRenderer: draws one low-poly primitive on its scene object, lit by the sun.
//
// Template fields:
//   "primitive"    "box" | "sphere" | "cylinder" | "capsule" | "cone" | "plane" (default box)
//   "color"        HTML colour or [r, g, b(, a)] (default white)
//   "size"         [x, y, z] size of the shape's bounding box in the object's space (default 1s)
//   "offset"       [x, y, z] centre of the shape in the object's space (default 0s)
//   "castShadow"   true: a soft blob shadow lies on the ground under it (default true)
//   "paint"        "grass" | "sand": drawn in the scene environment's colour of that ground,
//                  when it has one, instead of "color" (default none)
// A shape that casts no shadow and has a flat top (box, cylinder, plane) is ground: blob
// shadows of the casters above it lie on its top.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/environment.h"
#include "platform/render/primitive.h"
#include "platform/scene/component.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    Primitive primitive = Primitive::Box;
    glm::vec4 color{1.0f};
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
    bool castShadow = true;
    Paint paint = Paint::None;
    // Drawn opacity on top of the colour's own, 0..1: scenery an OccluderFade fades out of
    // a camera's sight.
    float fade = 1.0f;

    ~MeshRenderer() override;
    void StepEnable() override;
    void StepDisable() override;
    void LoadFields(Fields& fields) override;

    // The shape's unit mesh to world: object transform, then offset and size.
    glm::mat4 shapeToWorld() const;
    // A flat-topped shape that takes blob shadows.
    bool isGround() const {
        return !castShadow && (primitive == Primitive::Box || primitive == Primitive::Cylinder ||
                               primitive == Primitive::Plane);
    }
};

}  // namespace engine
