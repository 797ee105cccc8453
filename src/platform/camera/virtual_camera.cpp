/*
 * Turns the pose a derived camera wants into the one shown, and keeps the list of running cameras.
 * UpdatePose takes computePose's answer, widens it for narrow screens, pulls it in front of walls,
 * tilts it for screenY and writes it to the object's transform. The pose before the wall step and
 * the tilt stays in wanted_, the finished one in pose_. StepEnable must come first: it lists the
 * camera and makes its first update a snap.
 */
#include "platform/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/fields.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_system.h"
#include "platform/device/screen.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/math.h"
#include "platform/ui/ui_fields.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& runningCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
// Counts switch-ons across all virtual cameras; the first gets 1.
uint64_t g_activations = 0;
}  // namespace

// This is the live list, not a copy: switching a camera on or off while looping over it
// invalidates the loop's iterators.
const std::vector<VirtualCamera*>& VirtualCamera::Running() {
    return runningCameras();
}

void VirtualCamera::UpdatePose(float dt) {
    // A new target is cut to, as at switch-on: easing over from where the camera stood for the
    // last one (or for none, before a level had its player) would sweep through the scene.
    if (follow.get() != seenFollow_.get() || lookAt.get() != seenLookAt_.get()) snapNext_ = true;
    seenFollow_ = follow;
    seenLookAt_ = lookAt;
    // Kept in a local because the wall step below still needs it after snapNext_ is cleared.
    const bool snap = snapNext_;
    wanted_ = computePose(dt, snap);
    snapNext_ = false;
    if (minWidthFieldOfView > 0.0f) wanted_.fieldOfView = widenedForScreen(wanted_.fieldOfView);
    pose_ = wanted_;
    if (avoidWalls) {
        const glm::vec3 line = wanted_.position - wanted_.aim;
        const float full = glm::length(line);
        if (full > 1e-4f) {
            // In at once, out gently: a wall that comes and goes does not shake the view.
            const float clear = ReachClearOfWalls(wanted_);
            // With reach_ at 5 and a wall at 3 the camera is at 3 in this frame; when the way
            // clears to 8 it moves out by kEaseOutSpeed * dt a frame and stops at 8. A snap takes
            // the clear distance either way, so an old reach_ has no effect.
            reach_ = snap || clear <= reach_ ? clear : std::min(clear, reach_ + kEaseOutSpeed * dt);
            pose_.position = wanted_.aim + line * (reach_ / full);
        }
    }
    // The tilt comes last because it needs the widened field of view. Moving along the aim line
    // has not changed the direction to the aim point, so the rotation still fits.
    pose_.rotation = tiltedToScreenY(pose_.rotation, pose_.fieldOfView);
    transform().setPosition(pose_.position);
    transform().setRotation(pose_.rotation);
}

// The pose without easing or wall avoidance. It leaves pose_, reach_ and snapNext_ alone, so
// asking for it does not use up a pending snap.
CameraPose VirtualCamera::PreviewPose() {
    CameraPose p = computePose(0.0f, true);
    if (minWidthFieldOfView > 0.0f) p.fieldOfView = widenedForScreen(p.fieldOfView);
    p.rotation = tiltedToScreenY(p.rotation, p.fieldOfView);
    return p;
}

glm::quat VirtualCamera::tiltedToScreenY(const glm::quat& rotation, float fov) const {
    if (screenY == 0.5f) return rotation;
    // Tilt down (or up) so the aim point shows at screenY rather than in the middle.
    const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
    // A positive pitch about the camera's own x axis looks down, which raises the aim point. For
    // screenY 0.75 and a 90 degree view: atan(0.25 * 2 * 1), about 26.6 degrees.
    const float pitch = std::atan((screenY - 0.5f) * 2.0f * tanHalf);
    return rotation * glm::angleAxis(pitch, glm::vec3(1.0f, 0.0f, 0.0f));
}

float VirtualCamera::widenedForScreen(float upright) const {
    if (Screen::width() <= 0 || Screen::height() <= 0) return upright;
    const float aspect = float(Screen::width()) / float(Screen::height());
    // Converts the wanted horizontal angle to a vertical one. 60 degrees across at aspect 0.5
    // needs about 98 degrees upright; at aspect 2 it needs only 32, so a 60 degree upright view
    // stays as it is.
    const float tanWide = std::tan(glm::radians(minWidthFieldOfView) * 0.5f) / aspect;
    const float needed = glm::degrees(2.0f * std::atan(tanWide));
    return std::clamp(needed, upright, 170.0f);
}

// Returns a distance from the aim point towards the wanted position, never more than the full one.
// The ray starts at the aim point, so hits come in order from the subject outwards.
float VirtualCamera::ReachClearOfWalls(const CameraPose& wanted) const {
    const glm::vec3 line = wanted.position - wanted.aim;
    const float full = glm::length(line);
    if (full <= 1e-4f) return full;
    const glm::vec3 dir = line / full;
    const uint32_t mask = ~Physics::LayerMask(Physics::kWalkableLayer);
    float travelled = 0.0f;
    // Movable things (people, cars) are passed through, and so is scenery the line goes
    // through with the camera clear of it beyond: only a wall the camera stands in or against
    // stops it.
    for (int i = 0; i < 8 && travelled < full; ++i) {
        const RaycastHit hit =
            Physics::Raycast({wanted.aim + dir * travelled, dir}, full - travelled, mask, false);
        if (!hit) break;
        const float at = travelled + hit.distance;
        // The wall's distance less the margin, but no nearer than nearestToAim: with that at 1, a
        // wall at 0.5 still gives 1. On a line shorter than nearestToAim the floor drops to the
        // full length, which keeps the clamp's bounds in order.
        if (!hit.collider->object().GetComponentInParent<Rigidbody>() &&
            physics::Overlap(hit.collider->WorldShape(),
                             physics::Shape::Sphere(wanted.position, kWallMargin)))
            return std::clamp(at - kWallMargin, std::min(nearestToAim, full), full);
        // Passed through with the camera clear beyond it: an occluder, not a wall.
        travelled = at + 1e-3f;
    }
    return full;
}

glm::quat VirtualCamera::aimAt(const glm::vec3& from, const glm::vec3& target,
                               const glm::quat& fallback) {
    // Points closer than about 1e-5 give no usable direction to look along.
    if (math::SqrLength(target - from) < 1e-10f) return fallback;
    return math::LookRotation(target - from);
}

void VirtualCamera::readBinding(Fields& f, const char* key, CameraBinding& out) {
    ReadEnum(f, key, out,
             {{"world", CameraBinding::World}, {"lockToTarget", CameraBinding::LockToTarget}});
}

// A target facing straight up or down has no heading, so it counts as 0, like the world binding.
float VirtualCamera::bindingYaw(CameraBinding binding) const {
    if (binding == CameraBinding::World || !follow) return 0.0f;
    const glm::vec3 fwd = math::Flatten(follow->transform.forward());
    return math::SqrLength(fwd) > 1e-10f ? math::YawOf(fwd) : 0.0f;
}

void VirtualCamera::LoadFields(Fields& f) {
    f.read("priority", priority);
    f.read("fieldOfView", fieldOfView);
    // This check and those below are negated so that NaN fails too; a bad value is reported and
    // replaced, so the tangents above get a usable angle.
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f)) {
        f.error("fieldOfView",
                fmt::format("must lie between 0 and 180 degrees, found {}", fieldOfView));
        fieldOfView = 60.0f;
    }
    f.readRef("follow", follow);
    f.readRef("lookAt", lookAt);
    f.read("lookAtOffset", lookAtOffset);
    f.read("avoidWalls", avoidWalls);
    f.read("nearestToAim", nearestToAim);
    if (!(nearestToAim >= 0.0f)) {
        f.error("nearestToAim", fmt::format("must not be negative, found {}", nearestToAim));
        nearestToAim = 1.0f;
    }
    f.read("screenY", screenY);
    if (!(screenY > 0.0f && screenY < 1.0f)) {
        f.error("screenY", fmt::format("must lie between 0 and 1, found {}", screenY));
        screenY = 0.5f;
    }
    f.read("minWidthFieldOfView", minWidthFieldOfView);
    if (!(minWidthFieldOfView >= 0.0f && minWidthFieldOfView < 170.0f)) {
        f.error("minWidthFieldOfView",
                fmt::format("must lie between 0 and 170 degrees, found {}", minWidthFieldOfView));
        minWidthFieldOfView = 0.0f;
    }
}

void VirtualCamera::StepEnable() {
    // Called for its effect: the first use brings the camera system into being.
    CameraSystem::Get();
    if (!registered_) runningCameras().push_back(this);
    registered_ = true;
    // A fresh number at each switch-on, so a higher one means switched on later.
    activation_ = ++g_activations;
    snapNext_ = true;
    // Gives readers the object's own place and facing until the first UpdatePose.
    pose_ = wanted_ = {transform().position(), transform().rotation(), fieldOfView,
                       transform().position() + transform().forward()};
    TraceCameraSwitch(*this, true);
}

void VirtualCamera::StepDisable() {
    std::erase(runningCameras(), this);
    registered_ = false;
    TraceCameraSwitch(*this, false);
}

// Covers a camera destroyed while still running, which would leave a dangling pointer in the list;
// no trace event is sent here.
VirtualCamera::~VirtualCamera() {
    if (registered_) std::erase(runningCameras(), this);
}

}  // namespace engine
