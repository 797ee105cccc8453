// Base of the virtual cameras: components that each work out where a camera would stand and
// look this frame, while a CameraBrain shows the one that matters (see camera_brain.h).
//
// A virtual camera takes part while it is enabled and its object is active in hierarchy;
// switching it is a `camera` trace event {name, enabled}, like a real camera. Each frame the
// brain asks every running virtual camera for its pose; the camera also moves its own object
// there, so its transform shows where it looks from.
//
// With `avoidWalls` the camera never stands inside a wall: when a solid collider of the scenery
// (one without a rigid body, off the walkable ground) lies on the line from the aim point to the
// camera and the camera itself stands in it or against it, the camera moves in along that line
// to just before it, and eases back out once it is clear. Scenery the line only passes through,
// with the camera clear beyond it (a hut between the camera and the player), keeps the camera
// where it is and is left to an OccluderFade. The camera comes no nearer the aim point than
// `nearestToAim`: a wall closer than that behind the subject would put the camera inside it,
// with the subject's feet off the view, so the camera stays there and the wall is faded too.
//
// A camera cuts to its place on its first update after switching on, and whenever it is given
// a new follow or look-at target (a level's new player).
//
// Template fields: "priority" (int, default 10), "fieldOfView" (degrees, 60), "follow" and
// "lookAt" ("@path" of the targets), "lookAtOffset" ([x, y, z] added to the aim point),
// "avoidWalls" (bool, default false), "nearestToAim" (metres, default 1), "screenY" (the height on
// the view, 0 bottom to 1 top, where the aim point shows; default 0.5, the middle),
// "minWidthFieldOfView" (degrees across the view that a narrow screen still shows: its upright
// field of view widens to keep them; 0, the default, keeps "fieldOfView" on every screen).
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace engine {

// How a camera's offset from its follow target is turned: along world axes, or with the
// target's heading (its yaw about world up; the camera stays level).
enum class CameraBinding { World, LockToTarget };

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
    glm::vec3 aim{0.0f};  // the point looked at
};

class VirtualCamera : public Component {
  public:
    int priority = 10;
    float fieldOfView = 60.0f;
    Ref<SceneObject> follow;       // the object the camera moves with
    Ref<SceneObject> lookAt;       // the object the camera aims at
    glm::vec3 lookAtOffset{0.0f};  // added to every aim point (a head above the feet)
    bool avoidWalls = false;
    float nearestToAim = 1.0f;  // metres; the closest a wall pulls the camera in
    float screenY = 0.5f;
    float minWidthFieldOfView = 0.0f;
    // The room the camera keeps in front of a wall.
    static constexpr float kWallMargin = 0.3f;
    // How fast a pulled-in camera goes back out, metres per second.
    static constexpr float kEaseOutSpeed = 4.0f;

    // The pose worked out at the last update (pulled in off walls).
    const CameraPose& pose() const { return pose_; }
    // The pose the camera would take without walls in the way.
    const CameraPose& wantedPose() const { return wanted_; }
    // Works out this frame's pose and moves the camera's object there.
    void UpdatePose(float dt);
    // The pose the camera would cut to now, framed for this screen, without walls taken into
    // account; nothing moves and the next update goes on as before.
    CameraPose PreviewPose();
    // How far from `pose.aim` the camera may stand on its line to `pose.position`: that whole
    // distance unless a wall the camera stands in or against pulls it in.
    float ReachClearOfWalls(const CameraPose& pose) const;

    // Running virtual cameras, in the order they were switched on.
    static const std::vector<VirtualCamera*>& Running();
    // Orders switch-ons: the latest of equal priority wins.
    uint64_t activationOrder() const { return activation_; }

    void LoadFields(Fields& f) override;
    void StepEnable() override;
    void StepDisable() override;
    ~VirtualCamera() override;

  protected:
    // The pose for this frame. `snap` is true on the first update after switching on.
    virtual CameraPose computePose(float dt, bool snap) = 0;
    // The rotation that looks from `from` at `target`; `fallback` when the two coincide.
    static glm::quat aimAt(const glm::vec3& from, const glm::vec3& target,
                           const glm::quat& fallback);

    // Reads "world" or "lockToTarget".
    static void readBinding(Fields& f, const char* key, CameraBinding& out);
    // The heading in degrees the binding turns offsets by: 0, or the follow target's yaw.
    float bindingYaw(CameraBinding binding) const;

  private:
    // The upright field of view that shows minWidthFieldOfView across this screen.
    float widenedForScreen(float upright) const;
    // `rotation` tilted so the aim point shows at screenY for this field of view.
    glm::quat tiltedToScreenY(const glm::quat& rotation, float fov) const;

    CameraPose pose_, wanted_;
    Ref<SceneObject> seenFollow_, seenLookAt_;  // the targets of the last update
    float reach_ = 0.0f;
    uint64_t activation_ = 0;
    bool registered_ = false;
    bool snapNext_ = true;
};

}  // namespace engine
