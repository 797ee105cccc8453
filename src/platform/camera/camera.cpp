/*
 * Maps points between the world, the viewport and the screen for a perspective camera, and keeps
 * the list of cameras that are switched on. Enabling adds a camera to that list, while disabling
 * or destroying takes it out, and the choice of main camera searches it in that order. World
 * points go through the view and projection matrices; screen points come back through a
 * camera-space direction of depth 1, turned and moved by the camera's transform.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/device/screen.h"
#include "platform/device/trace.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_fields.h"

namespace engine {

TALKISLE_COMPONENT(Camera);

namespace {
// The list holds plain pointers and owns nothing, so a camera has to leave it before it is freed.
std::vector<Camera*>& runningCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void TraceCameraSwitch(const Component& camera, bool enabled) {
    if (Trace::Enabled())
        Trace::Event("camera", {{"name", camera.object().name}, {"enabled", enabled}});
}

Camera* Camera::main() {
    // The tag gets a full pass of its own, so a tagged camera wins even if it was switched on
    // after others that draw the world.
    for (Camera* c : runningCameras())
        if (c->object().tag == "MainCamera") return c;
    for (Camera* c : runningCameras())
        if (c->draws == Draws::World) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return runningCameras();
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    const int h = pixelHeight();
    // A window with no width or height gives 1, which keeps the division and the projection matrix
    // finite.
    return h > 0 && pixelWidth() > 0 ? float(pixelWidth()) / float(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    return math::ViewMatrix(transform().position(), transform().rotation());
}
glm::mat4 Camera::projectionMatrix() const {
    return math::PerspectiveMatrix(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 clip = projectionMatrix() * worldToCameraMatrix() * glm::vec4(world, 1.0f);
    // The clip w is the depth ahead of the camera; on the camera's own plane there is no
    // projection, and the point is taken as lying just in front.
    const float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    // Dividing by w gives -1..1, which is remapped to 0..1: x / w = 0 lands at 0.5, the middle.
    // The z is the unguarded clip.w, so its sign still tells front from behind.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, clip.w};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

glm::vec3 Camera::eyeDirection(const glm::vec2& viewport) const {
    // Half the height of the view at depth 1. At 60 degrees it is about 0.577, so with an aspect
    // of 16:9 the viewport corner (1, 1) gives about (1.026, 0.577, 1).
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {(viewport.x * 2.0f - 1.0f) * tanHalf * aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf,
            1.0f};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 viewport(screen.x / float(std::max(1, pixelWidth())),
                             screen.y / float(std::max(1, pixelHeight())));
    // The direction has depth 1, so scaling it by z gives a point at that depth along the view
    // axis, not at that distance from the camera.
    return transform().position() + transform().rotation() * (eyeDirection(viewport) * screen.z);
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 dir = transform().rotation() * eyeDirection(viewport);
    // dir is not of unit length here: its depth of 1 is what puts the origin on the near plane for
    // slanted rays too. The Ray constructor normalises it afterwards.
    return Ray(transform().position() + dir * nearClipPlane, dir);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay({screen.x / float(std::max(1, pixelWidth())),
                               screen.y / float(std::max(1, pixelHeight()))});
}

void Camera::LoadFields(Fields& f) {
    f.read("fieldOfView", fieldOfView);
    f.read("nearClipPlane", nearClipPlane);
    f.read("farClipPlane", farClipPlane);
    // Testing for the good range and negating it also rejects a NaN, for which every comparison is
    // false.
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f)) {
        f.error("fieldOfView",
                fmt::format("must lie between 0 and 180 degrees, found {}", fieldOfView));
        fieldOfView = 60.0f;
    }
    // Both distances are reset together, since a default near could still lie beyond a small far.
    if (!(nearClipPlane > 0.0f && farClipPlane > nearClipPlane)) {
        f.error("nearClipPlane",
                fmt::format("needs 0 < near < far, found {} and {}", nearClipPlane, farClipPlane));
        nearClipPlane = 0.3f;
        farClipPlane = 1000.0f;
    }
    ReadEnum(f, "draws", draws,
             {{"world", Draws::World}, {"blur", Draws::Blur}, {"ui", Draws::Ui}});
    f.readRefs("cameraStack", cameraStack);
}

void Camera::StepEnable() {
    // The flag keeps a camera that is enabled twice from being listed twice.
    if (!registered_) runningCameras().push_back(this);
    registered_ = true;
    TraceCameraSwitch(*this, true);
}

void Camera::StepDisable() {
    std::erase(runningCameras(), this);
    registered_ = false;
    TraceCameraSwitch(*this, false);
}

Camera::~Camera() {
    // A camera destroyed while still listed would leave a dangling pointer for main() to follow.
    if (registered_) std::erase(runningCameras(), this);
}

}  // namespace engine
