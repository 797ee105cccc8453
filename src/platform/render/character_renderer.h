// CharacterRenderer: draws a person from low-poly parts (legs, shoes, body, arms, hands, head,
// eyes, hair) in the colours of a CharacterLook, posed each frame from the animation state.
//
// The object's origin is at the feet, facing +z. The appearance kit (or a template) fills
// `look`. The pose follows the Animator on the object or one of its parents; without one,
// `state` and `normalizedTime` say what to pose.
//
// Template fields: "skin", "hair", "top", "bottom", "shoes" (colours), "height" (metres,
// default 1.7), "build" (width factor, default 1), "hairStyle" ("short", "long", "bun",
// "none"), "skirt" (bool), "state" (animation state to pose, default "Idle").
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/render/pose.h"
#include "platform/scene/component.h"

namespace engine {

struct SceneDrawList;

enum class HairStyle { Short, Long, Bun, None };

struct CharacterLook {
    glm::vec4 skin{0.98f, 0.82f, 0.70f, 1.0f};
    glm::vec4 hair{0.36f, 0.25f, 0.20f, 1.0f};
    glm::vec4 top{0.42f, 0.67f, 0.93f, 1.0f};
    glm::vec4 bottom{0.30f, 0.34f, 0.52f, 1.0f};
    glm::vec4 shoes{0.95f, 0.95f, 0.95f, 1.0f};
    float height = 1.7f;
    float build = 1.0f;
    HairStyle hairStyle = HairStyle::Short;
    bool skirt = false;
};

class CharacterRenderer : public Component {
  public:
    CharacterLook look;
    std::string state = "Idle";
    float normalizedTime = 0.0f;
    bool castShadow = true;
    // Drawn opacity, 0..1: a bystander an OccluderFade fades out of a camera's way.
    float fade = 1.0f;

    ~CharacterRenderer() override;
    void StepEnable() override;
    void StepDisable() override;
    void LoadFields(Fields& fields) override;

    // The current pose (from the animator's state or `state`, normalised time and the clock).
    Pose pose() const;
    // Appends this person's parts and its shadow caster.
    void AddShapes(SceneDrawList& out) const;

    // Where the head of this person stands when still, in the world, and the radius of the
    // head with its hair: what a camera has to keep in view to show the face.
    glm::vec3 headCenter() const;
    float headRadius() const;

    // Number of parts AddShapes draws for a look (tests and budgets).
    static int PartCount(const CharacterLook& look);
};

}  // namespace engine
