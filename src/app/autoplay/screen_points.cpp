/*
 * Finds screen pixels where a tap will land on the wanted thing, by asking the same UI and physics
 * raycasts that a press is judged by. Widgets are tested at the centre of their rectangle only.
 * Ground points come from projecting a world position, or a heading when that position cannot be
 * projected, and both then share one search that slides the point back to the anchor. An empty
 * result means there is nothing to tap in this frame.
 */
#include "app/autoplay/screen_points.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/camera/camera.h"
#include "platform/device/screen.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace talkisle::app {

namespace {

// The walk starts at the object itself, so a widget counts as within itself, and a hit on a label
// nested in a button counts as the button.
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
// How far along the ground a heading is taken to find its direction on the screen (metres).
constexpr float kHeadingProbe = 0.25f;

// From the wanted point back to the anchor, the first point that is on the screen, not under a
// widget and over the ground.
std::optional<glm::vec2> TapPointTowards(const engine::Camera& camera, glm::vec2 wanted,
                                         glm::vec2 anchor, uint32_t groundMask, float margin) {
    // Both ends are tried, 25 points in all: i = 0 is the wanted point, i = 12 is halfway and i =
    // 24 is the anchor itself.
    for (int i = 0; i <= kSteps; ++i) {
        const float t = float(i) / float(kSteps);
        const glm::vec2 p = wanted + (anchor - wanted) * t;
        if (OnScreen(p, margin) && !engine::EventSystem::IsOverUI(p) &&
            engine::Physics::RaycastFromScreen(camera, p, engine::Physics::kUnlimited, groundMask))
            return p;
    }
    return std::nullopt;
}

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
    // Depth must be checked before x and y are used: a point behind the camera has no meaningful
    // place on the screen.
    if (projected.z <= 0.0f) return std::nullopt;
    return TapPointTowards(camera, glm::vec2(projected.x, projected.y), anchor, groundMask, margin);
}

std::optional<glm::vec2> HeadingTapPoint(const engine::Camera& camera, glm::vec3 from,
                                         glm::vec3 world, uint32_t groundMask, float margin) {
    glm::vec3 heading = world - from;
    heading.y = 0.0f;
    if (glm::length(heading) < 1e-4f) return std::nullopt;
    const glm::vec3 start = camera.WorldToScreenPoint(from);
    const glm::vec3 ahead =
        camera.WorldToScreenPoint(from + glm::normalize(heading) * kHeadingProbe);
    if (start.z <= 0.0f || ahead.z <= 0.0f) return std::nullopt;
    const glm::vec2 anchor(start.x, start.y);
    glm::vec2 way = glm::vec2(ahead.x, ahead.y) - anchor;
    // A heading almost along the line of sight shrinks to a single pixel, which gives no direction
    // to normalize.
    if (glm::length(way) < 1e-3f) return std::nullopt;
    way = glm::normalize(way);
    // The ground line runs on along the same screen line: to where it leaves the screen.
    const glm::vec2 low(margin, margin);
    const glm::vec2 high(float(engine::Screen::width()) - margin,
                         float(engine::Screen::height()) - margin);
    // The nearest border in the direction of travel wins. On an 800 x 600 screen with margin 40,
    // anchor (400, 300) and way (0.6, 0.8), x allows 360 / 0.6 = 600 and y allows 260 / 0.8 = 325,
    // so the search starts at (595, 560).
    float reach = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        if (way[axis] > 1e-6f) reach = std::min(reach, (high[axis] - anchor[axis]) / way[axis]);
        if (way[axis] < -1e-6f) reach = std::min(reach, (low[axis] - anchor[axis]) / way[axis]);
    }
    // Zero or negative when the anchor is already at or past the border it heads for.
    if (!(reach > 0.0f)) return std::nullopt;
    return TapPointTowards(camera, anchor + way * reach, anchor, groundMask, margin);
}

}  // namespace talkisle::app
