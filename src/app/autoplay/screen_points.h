// Where the bot puts its finger: the centre of a widget as it is drawn on the screen, and the
// screen point over a place in the world, as a player would see them.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace talkisle::app {

// The centre of the widget's screen rectangle, when a press there would reach the widget (its
// own or a child's graphic is the top-most raycast target there); nothing while it is hidden,
// covered or has no rectangle.
std::optional<glm::vec2> WidgetCentre(const engine::SceneObject& widget);
// Whether a press or a release at `screen` reaches the widget, as above.
bool ReachesWidget(glm::vec2 screen, const engine::SceneObject& widget);

// The screen point over `world` as seen through `camera` where a press lands on the ground of
// `groundMask`: `margin` pixels inside the screen, off the UI, over ground. When the place
// itself is not such a point (off the screen, under a widget, over the sea) the point moves
// along the line towards `anchor` (a screen point, e.g. over the player) to the first one that
// is. Nothing when the place is behind the camera or no such point exists.
std::optional<glm::vec2> WorldTapPoint(const engine::Camera& camera, glm::vec3 world,
                                       glm::vec2 anchor, uint32_t groundMask, float margin = 40.0f);
// For a place behind the camera (one pulled in close behind the player by a wall): the screen
// point where the ground line from `from` (in view) towards `world` leaves the screen, moved back
// towards `from` as above. A tap there walks the right way, if only a short leg.
std::optional<glm::vec2> HeadingTapPoint(const engine::Camera& camera, glm::vec3 from,
                                         glm::vec3 world, uint32_t groundMask,
                                         float margin = 40.0f);

}  // namespace talkisle::app
