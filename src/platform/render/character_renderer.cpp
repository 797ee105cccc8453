/*
 * Turns a person's look and pose into a list of scaled primitives for the renderer. Enabling the
 * component enters it in RenderWorld, and disabling or destroying it takes it out. AddShapes takes
 * one pose and builds a chain of matrices from the feet to the hips, the upper body and the head;
 * the Add helpers place parts on that chain through PartWriter, which applies the fade. The part
 * count and the head's place and size are worked out apart from the drawing, so a change to the
 * layout must be carried over to them by hand.
 */
#include "platform/render/character_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/animator.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/render/color.h"
#include "platform/render/render_world.h"
#include "platform/render/scene_draw.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "platform/ui/ui_fields.h"

namespace engine {

TALKISLE_COMPONENT(CharacterRenderer);

// Runs even when StepDisable has already removed the component, so Remove must accept one that is
// no longer listed.
CharacterRenderer::~CharacterRenderer() {
    RenderWorld::Remove(this);
}
void CharacterRenderer::StepEnable() {
    RenderWorld::Add(this);
}
void CharacterRenderer::StepDisable() {
    RenderWorld::Remove(this);
}

void CharacterRenderer::LoadFields(Fields& fields) {
    ReadColor(fields, "skin", look.skin);
    ReadColor(fields, "hair", look.hair);
    ReadColor(fields, "top", look.top);
    ReadColor(fields, "bottom", look.bottom);
    ReadColor(fields, "shoes", look.shoes);
    fields.read("height", look.height);
    fields.read("build", look.build);
    fields.read("skirt", look.skirt);
    fields.read("castShadow", castShadow);
    fields.read("state", state);
    ReadEnum(fields, "hairStyle", look.hairStyle,
             {{"short", HairStyle::Short},
              {"long", HairStyle::Long},
              {"bun", HairStyle::Bun},
              {"none", HairStyle::None}});
    // The height becomes the scale of the whole figure, so zero would flatten it to a point and a
    // negative value would turn it upside down. Exactly 0.1 is refused too.
    if (look.height <= 0.1f) {
        fields.error("height", "expected a height above 0.1 m");
        look.height = 1.7f;
    }
}

Pose CharacterRenderer::pose() const {
    // The person's animator, when it has one, says what it is doing.
    if (const Animator* a = object().GetComponentInParent<Animator>(); a && a->currentState())
        return ComputePose(PoseKindOf(a->currentStateName()), a->normalizedTime(), Time::time());
    // Also reached when an animator exists but has no current state yet.
    return ComputePose(PoseKindOf(state), normalizedTime, Time::time());
}

// Must agree with what the Add helpers append. The default look gives 14 + 1 = 15 parts; long hair
// with a skirt gives 14 + 1 + 2 = 17. The shadow caster is not counted, and the fade makes no
// difference.
int CharacterRenderer::PartCount(const CharacterLook& look) {
    // legs 2, shoes 2, body 1, arms 2, hands 2, head 1, eyes 2, cheeks 2
    int n = 14;
    if (look.skirt) n += 1;
    switch (look.hairStyle) {
        case HairStyle::Short:
            n += 1;
            break;
        case HairStyle::Long:
            n += 2;
            break;
        case HairStyle::Bun:
            n += 2;
            break;
        case HairStyle::None:
            break;
    }
    return n;
}

namespace {
// The parts are laid out for a person 1.7 m tall and scaled to the look's height.
constexpr float kModelHeight = 1.7f;
// Equal to the leg length, so the legs end at the object's origin: a shoe's centre, 0.03 above the
// end of its leg, rests 0.03 above the ground.
constexpr float kHipY = 0.58f;
constexpr float kLegLength = 0.58f;
constexpr float kBodyHeight = 0.6f;
constexpr float kHeadSize = 0.5f;
const glm::vec4 kEyeColor{0.17f, 0.16f, 0.23f, 1.0f};
const glm::vec4 kCheekColor{1.0f, 0.62f, 0.62f, 1.0f};

// The rotation is applied in the frame of `m`, about its origin, in radians. Callers therefore
// translate to the joint first and rotate after.
glm::mat4 rotX(const glm::mat4& m, float a) {
    return glm::rotate(m, a, glm::vec3(1, 0, 0));
}
glm::mat4 rotY(const glm::mat4& m, float a) {
    return glm::rotate(m, a, glm::vec3(0, 1, 0));
}
glm::mat4 rotZ(const glm::mat4& m, float a) {
    return glm::rotate(m, a, glm::vec3(0, 0, 1));
}
}  // namespace

// Leaves out bob, lean and head turns, so the point does not shake with the animation. For a
// height of 1.7 it lies 0.58 + 0.6 + 0.21 = 1.39 above the feet, for 0.85 at half that, before the
// object's own transform.
glm::vec3 CharacterRenderer::headCenter() const {
    const float s = look.height / kModelHeight;
    const glm::vec4 local(0.0f, kHipY + kBodyHeight + kHeadSize * 0.42f, 0.0f, 1.0f);
    return glm::vec3(glm::scale(transform().localToWorld(), glm::vec3(s)) * local);
}

float CharacterRenderer::headRadius() const {
    return kHeadSize * 0.6f * look.height / kModelHeight;  // the hair stands above the skull
}

namespace {
// The parts of one person, each a primitive scaled to its size at a place in the body.
struct PartWriter {
    SceneDrawList& out;
    float fade;  // the person's drawn opacity

    void box(const glm::mat4& at, glm::vec3 size, const glm::vec4& c) const {
        out.AddShape(Primitive::Box, glm::scale(at, size), faded(c), 0.0f, false, false);
    }
    void sphere(const glm::mat4& at, glm::vec3 size, const glm::vec4& c) const {
        out.AddShape(Primitive::Sphere, glm::scale(at, size), faded(c), 0.0f, false, false);
    }
    void capsule(const glm::mat4& at, glm::vec3 size, const glm::vec4& c) const {
        glm::mat4 m;
        float stretch;
        // Fills both `m` and `stretch`, which belong together in the list entry; the other
        // primitives pass a stretch of 0.
        CapsuleShape(at, glm::vec3(0.0f), size, m, stretch);
        out.AddShape(Primitive::Capsule, m, faded(c), stretch, false, false);
    }
    void cone(const glm::mat4& at, glm::vec3 size, const glm::vec4& c) const {
        out.AddShape(Primitive::Cone, glm::scale(at, size), faded(c), 0.0f, false, false);
    }
    // Multiplies the alpha instead of replacing it: a colour of alpha 0.8 at fade 0.5 is drawn at
    // 0.4.
    glm::vec4 faded(const glm::vec4& c) const { return {glm::vec3(c), c.a * fade}; }
};

// Legs swing from the hips, with a shoe at the end of each; a skirt hangs from the hips.
void AddLegs(const PartWriter& parts, const glm::mat4& hips, const Pose& p,
             const CharacterLook& l) {
    const float w = l.build;
    for (int side = -1; side <= 1; side += 2) {
        // The sign flips with the side, so the legs swing in opposition. A positive legSwing
        // brings the leg at negative x forward, towards +z.
        float swing = p.legSwing * static_cast<float>(-side);
        glm::mat4 leg =
            rotX(glm::translate(hips, glm::vec3(0.11f * w * static_cast<float>(side), 0.0f, 0.0f)),
                 -swing);
        parts.capsule(glm::translate(leg, glm::vec3(0.0f, -kLegLength * 0.5f + 0.04f, 0.0f)),
                      glm::vec3(0.19f * w, kLegLength, 0.2f * w), l.bottom);
        // Placed from the leg's matrix, not the hips, so the shoe swings with the leg.
        parts.box(glm::translate(leg, glm::vec3(0.0f, -kLegLength + 0.03f, 0.05f)),
                  glm::vec3(0.2f * w, 0.1f, 0.3f), l.shoes);
    }
    if (l.skirt)
        parts.cone(glm::translate(hips, glm::vec3(0.0f, -0.05f, 0.0f)),
                   glm::vec3(0.64f * w, 0.42f, 0.52f * w), l.bottom);
}

// Arms swing and rise from the shoulders, a hand at the end of each.
void AddArms(const PartWriter& parts, const glm::mat4& upper, const Pose& p,
             const CharacterLook& l) {
    const float w = l.build;
    for (int side = -1; side <= 1; side += 2) {
        float fs = static_cast<float>(side);
        // Only the body's width grows with the build, not the arm's thickness, hence the fixed
        // 0.06: build 1 puts the shoulder at 0.31, build 1.4 at 0.41.
        glm::mat4 shoulder =
            glm::translate(upper, glm::vec3((0.25f * w + 0.06f) * fs, kBodyHeight - 0.12f, 0.0f));
        // Multiplying by the side tilts both arms outward. At rest they stand off by 0.12; an
        // armRaise of 1.45 makes 1.57, about level.
        glm::mat4 arm = rotZ(rotX(shoulder, p.armSwing * fs), (0.12f + p.armRaise) * fs);
        parts.capsule(glm::translate(arm, glm::vec3(0.0f, -0.21f, 0.0f)),
                      glm::vec3(0.14f, 0.46f, 0.14f), l.top);
        parts.sphere(glm::translate(arm, glm::vec3(0.0f, -0.44f, 0.0f)), glm::vec3(0.14f), l.skin);
    }
}

// The head with its eyes and cheeks, and the hair of the look's style.
void AddHead(const PartWriter& parts, const glm::mat4& head, const CharacterLook& l) {
    parts.sphere(head, glm::vec3(kHeadSize), l.skin);
    for (int side = -1; side <= 1; side += 2) {
        float fs = static_cast<float>(side);
        parts.sphere(glm::translate(head, glm::vec3(0.095f * fs, 0.01f, kHeadSize * 0.45f)),
                     glm::vec3(0.065f, 0.085f, 0.05f), kEyeColor);
        parts.sphere(glm::translate(head, glm::vec3(0.15f * fs, -0.07f, kHeadSize * 0.40f)),
                     glm::vec3(0.08f, 0.045f, 0.04f), kCheekColor);
    }
    switch (l.hairStyle) {
        case HairStyle::Short:
            // Wider than the head but lower, and shifted up and back so that the face stays bare.
            parts.sphere(glm::translate(head, glm::vec3(0.0f, 0.075f, -0.035f)),
                         glm::vec3(kHeadSize * 1.08f, kHeadSize * 0.86f, kHeadSize * 1.06f),
                         l.hair);
            break;
        case HairStyle::Long:
            parts.sphere(glm::translate(head, glm::vec3(0.0f, 0.075f, -0.035f)),
                         glm::vec3(kHeadSize * 1.1f, kHeadSize * 0.88f, kHeadSize * 1.08f), l.hair);
            parts.box(glm::translate(head, glm::vec3(0.0f, -0.17f, -0.13f)),
                      glm::vec3(kHeadSize * 1.0f, 0.42f, 0.24f), l.hair);
            break;
        case HairStyle::Bun:
            parts.sphere(glm::translate(head, glm::vec3(0.0f, 0.075f, -0.035f)),
                         glm::vec3(kHeadSize * 1.08f, kHeadSize * 0.86f, kHeadSize * 1.06f),
                         l.hair);
            parts.sphere(glm::translate(head, glm::vec3(0.0f, 0.27f, -0.1f)), glm::vec3(0.22f),
                         l.hair);
            break;
        case HairStyle::None:
            break;
    }
}
}  // namespace

void CharacterRenderer::AddShapes(SceneDrawList& out) const {
    const Pose p = pose();
    const CharacterLook& l = look;
    const float s = l.height / kModelHeight;
    glm::mat4 root = glm::scale(transform().localToWorld(), glm::vec3(s));
    const PartWriter parts{out, fade};

    // One faded away altogether leaves no shadow behind.
    if (castShadow && fade > 0.0f) {
        // One box stands in for the whole person; it follows the bob but not the lean or the
        // limbs.
        glm::mat4 body = glm::translate(root, glm::vec3(0.0f, kModelHeight * 0.5f + p.bob, 0.0f));
        out.casters.push_back(
            BoundsOf(glm::scale(body, glm::vec3(0.62f * l.build, kModelHeight, 0.5f))));
    }
    // The body rides the bob, leans and breathes.
    glm::mat4 hips = glm::translate(root, glm::vec3(0.0f, kHipY + p.bob, 0.0f));
    // Takes the hips before the lean is applied, so leaning leaves the legs and feet in place.
    AddLegs(parts, hips, p, l);
    // Shares its origin with the hips, so the upper body bends there and carries arms and head
    // along.
    glm::mat4 upper = rotZ(rotX(hips, p.lean), -p.sideLean);
    parts.capsule(glm::translate(upper, glm::vec3(0.0f, kBodyHeight * 0.5f - 0.04f, 0.0f)),
                  glm::vec3(0.48f * l.build, kBodyHeight * (1.0f + p.breathe), 0.36f * l.build),
                  l.top);
    AddArms(parts, upper, p, l);
    // Yaw comes before pitch, so a nod follows the way the face is turned. The offset is the one
    // headCenter uses.
    glm::mat4 head =
        rotX(rotY(glm::translate(upper, glm::vec3(0.0f, kBodyHeight + kHeadSize * 0.42f, 0.0f)),
                  p.headYaw),
             p.headPitch);
    AddHead(parts, head, l);
}

}  // namespace engine
