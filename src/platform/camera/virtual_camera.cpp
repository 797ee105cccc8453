#include "platform/camera/virtual_camera.h"

#include <algorithm>

#include "platform/assets/fields.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_system.h"
#include "platform/scene/math.h"
#include "platform/ui/ui_fields.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& runningCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
uint64_t g_activations = 0;
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::Running() {
    return runningCameras();
}

void VirtualCamera::UpdatePose(float dt) {
    pose_ = computePose(dt, snapNext_);
    snapNext_ = false;
    transform().setPosition(pose_.position);
    transform().setRotation(pose_.rotation);
}

glm::quat VirtualCamera::aimAt(const glm::vec3& from, const glm::vec3& target,
                               const glm::quat& fallback) {
    if (math::SqrLength(target - from) < 1e-10f) return fallback;
    return math::LookRotation(target - from);
}

void VirtualCamera::readBinding(Fields& f, const char* key, CameraBinding& out) {
    ReadEnum(f, key, out,
             {{"world", CameraBinding::World}, {"lockToTarget", CameraBinding::LockToTarget}});
}

float VirtualCamera::bindingYaw(CameraBinding binding) const {
    if (binding == CameraBinding::World || !follow) return 0.0f;
    const glm::vec3 fwd = math::Flatten(follow->transform.forward());
    return math::SqrLength(fwd) > 1e-10f ? math::YawOf(fwd) : 0.0f;
}

void VirtualCamera::LoadFields(Fields& f) {
    f.read("priority", priority);
    f.read("fieldOfView", fieldOfView);
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f)) {
        f.error("fieldOfView",
                fmt::format("must lie between 0 and 180 degrees, found {}", fieldOfView));
        fieldOfView = 60.0f;
    }
    f.readRef("follow", follow);
    f.readRef("lookAt", lookAt);
    f.read("lookAtOffset", lookAtOffset);
}

void VirtualCamera::StepEnable() {
    CameraSystem::Get();
    if (!registered_) runningCameras().push_back(this);
    registered_ = true;
    activation_ = ++g_activations;
    snapNext_ = true;
    pose_ = {transform().position(), transform().rotation(), fieldOfView};
    TraceCameraSwitch(*this, true);
}

void VirtualCamera::StepDisable() {
    std::erase(runningCameras(), this);
    registered_ = false;
    TraceCameraSwitch(*this, false);
}

VirtualCamera::~VirtualCamera() {
    if (registered_) std::erase(runningCameras(), this);
}

}  // namespace engine
