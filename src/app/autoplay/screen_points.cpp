#include "app/autoplay/screen_points.h"

#include <glm/geometric.hpp>

#include "platform/camera/camera.h"
#include "platform/device/screen.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace talkisle::app {

namespace {

bool IsWithin(const engine::SceneObject& o, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

bool OnScreen(glm::vec2 p, float margin) {
    return p.x >= margin && p.y >= margin && p.x <= float(engine::Screen::width()) - margin &&
           p.y <= float(engine::Screen::height()) - margin;
}

// Steps of the walk from the wanted point back towards the anchor.
constexpr int kSteps = 24;

}  // namespace

std::optional<glm::vec2> WidgetCentre(const engine::SceneObject& widget) {
    if (!widget.activeInHierarchy()) return std::nullopt;
    const auto* rect = widget.GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::Rect screen = rect->screenRect();
    if (screen.Empty()) return std::nullopt;
    const glm::vec2 centre = screen.center();
    if (!ReachesWidget(centre, widget)) return std::nullopt;
    return centre;
}

bool ReachesWidget(glm::vec2 screen, const engine::SceneObject& widget) {
    const engine::Graphic* hit = engine::EventSystem::Raycast(screen);
    return hit && IsWithin(hit->object(), widget);
}

std::optional<glm::vec2> WorldTapPoint(const engine::Camera& camera, glm::vec3 world,
                                       glm::vec2 anchor, uint32_t groundMask, float margin) {
    const glm::vec3 projected = camera.WorldToScreenPoint(world);
    if (projected.z <= 0.0f) return std::nullopt;
    const glm::vec2 wanted(projected.x, projected.y);
    // From the wanted point back to the anchor, the first point that is on the screen, not
    // under a widget and over the ground.
    for (int i = 0; i <= kSteps; ++i) {
        const float t = float(i) / float(kSteps);
        const glm::vec2 p = wanted + (anchor - wanted) * t;
        if (OnScreen(p, margin) && !engine::EventSystem::IsOverUI(p) &&
            engine::Physics::RaycastFromScreen(camera, p, engine::Physics::kUnlimited, groundMask))
            return p;
    }
    return std::nullopt;
}

}  // namespace talkisle::app
