#include "platform/render/view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <optional>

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
    if (const auto& f = fallback()) {
        v.eye = f->eye;
        v.view = glm::lookAtLH(f->eye, f->target, glm::vec3(0.0f, 1.0f, 0.0f));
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
    return blurFlag();
}
void SetSceneBlurred(bool on) {
    blurFlag() = on;
}

Lighting& SceneLighting() {
    static Lighting l;
    return l;
}

}  // namespace engine
