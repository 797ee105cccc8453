/*
 * Chooses the matrices for the 3D scene and holds its global settings. MainView prefers the main
 * camera, then the fallback, and otherwise returns a default View with hasScene false. The
 * fallback, blur flag and lighting are function-local statics, created on first use and kept until
 * changed.
 */
#include "platform/render/view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "platform/camera/camera.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"

namespace engine {

namespace {
struct Fallback {
    glm::vec3 eye, target;
    float fov;
};
std::optional<Fallback>& fallback() {
    static std::optional<Fallback> f;
    return f;
}
}  // namespace

void SetFallbackView(glm::vec3 eye, glm::vec3 target, float fovDegrees) {
    fallback() = Fallback{eye, target, fovDegrees};
}
void ClearFallbackView() {
    fallback().reset();
}

View MainView(float aspect) {
    View v;
    if (const Camera* cam = Camera::main()) {
        v.eye = cam->transform().position();
        v.view = cam->worldToCameraMatrix();
        v.proj = math::PerspectiveMatrix(cam->fieldOfView, aspect, cam->nearClipPlane,
                                         cam->farClipPlane);
        v.hasScene = true;
    } else if (const auto& f = fallback()) {
        // Up is fixed to +Y, so eye and target must differ and must not lie on one vertical line.
        v.eye = f->eye;
        v.view = glm::lookAtLH(f->eye, f->target, glm::vec3(0.0f, 1.0f, 0.0f));
        // Left-handed with depth -1..1, the OpenGL convention; glm wants the angle in radians.
        v.proj = glm::perspectiveLH_NO(glm::radians(f->fov), aspect, 0.3f, 400.0f);
        v.hasScene = true;
    }
    return v;
}

namespace {
bool& blurFlag() {
    static bool b = false;
    return b;
}
}  // namespace

bool SceneBlurred() {
    // The forced flag is checked first, so it works without a camera too.
    if (blurFlag()) return true;
    // A running blur camera stacked on the main camera.
    if (const Camera* cam = Camera::main())
        for (const Ref<Camera>& overlay : cam->cameraStack)
            if (overlay && overlay->isActiveAndEnabled() && overlay->draws == Camera::Draws::Blur)
                return true;
    return false;
}
void SetSceneBlurred(bool on) {
    blurFlag() = on;
}

// Returns the shared instance itself: edits persist into later frames and scenes.
Lighting& SceneLighting() {
    static Lighting l;
    return l;
}

}  // namespace engine
