#include "platform/camera/follow_camera.h"

#include <cmath>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/scene/math.h"

namespace engine {

TALKISLE_COMPONENT(FollowCamera);

// Fraction of the remaining gap closed after `dt` when `damping` seconds close 99% of it; the
// same whatever the frame rate.
static float dampFactor(float dt, float damping) {
    if (damping <= 0.0f) return 1.0f;
    return 1.0f - std::exp(-4.6f * dt / damping);
}

CameraPose FollowCamera::computePose(float dt, bool snap) {
    // Damping eases from where the camera would be, not from where a wall pulled it in.
    CameraPose p = wantedPose();
    p.fieldOfView = fieldOfView;
    if (follow) {
        const glm::vec3 goal =
            follow->transform.position() + math::Yaw(bindingYaw(binding)) * followOffset;
        p.position = snap ? goal : math::Lerp(p.position, goal, dampFactor(dt, damping));
    } else {
        p.position = transform().position();
    }
    if (lookAt) {
        p.aim = lookAt->transform.position() + lookAtOffset;
        p.rotation = aimAt(p.position, p.aim, transform().rotation());
    } else {
        p.rotation = transform().rotation();
        p.aim = p.position + p.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    }
    return p;
}

void FollowCamera::LoadFields(Fields& f) {
    VirtualCamera::LoadFields(f);
    f.read("followOffset", followOffset);
    readBinding(f, "binding", binding);
    f.read("damping", damping);
    if (damping < 0.0f) {
        f.error("damping", fmt::format("must not be negative, found {}", damping));
        damping = 0.0f;
    }
}

}  // namespace engine
