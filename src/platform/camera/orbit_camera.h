// A virtual camera on an orbit around its follow target, shaped by three rigs (the interview
// camera that circles the player).
//
// Each rig is a ring: a height above the target and a radius. The vertical axis value picks
// a point on the rigs: 1 the top rig (0), 0.5 the middle rig (1), 0 the bottom rig (2), and
// between them a blend of the two neighbours. The horizontal axis value turns the camera about
// world up around the target, in degrees (positive turns it to the right, seen from above),
// added to the binding's heading; at 0 with the lockToTarget binding it stands behind the
// target. The camera aims at the rig's look-at target, else the camera's own look-at target,
// else the follow target; between two rigs it aims between their points. Without a follow
// target it stays where its object is and only aims.
//
// With `alsoFrame` set the camera aims part of the way (`alsoFrameShare`) from that point
// towards this second subject, so a two-shot keeps both in the middle of the view.
//
// Template fields, besides those of VirtualCamera: "rigs" [{"height": h, "radius": r}, ...]
// (three), "xAxis" and "yAxis" (the axis values), "binding" ("world" or "lockToTarget",
// default lockToTarget), "alsoFrame" ("@path"), "alsoFrameShare" (0..1, default 0.5).
#pragma once

#include <array>

#include "platform/camera/virtual_camera.h"

namespace engine {

class OrbitCamera : public VirtualCamera {
  public:
    struct Rig {
        float height = 0.0f;
        float radius = 0.0f;
        Ref<SceneObject> lookAt;  // this rig's own aim, overriding the camera's
    };
    static constexpr int kTopRig = 0, kMiddleRig = 1, kBottomRig = 2;

    std::array<Rig, 3> rigs{{{4.5f, 1.75f, {}}, {2.5f, 3.0f, {}}, {0.4f, 1.3f, {}}}};
    float xAxisValue = 0.0f;  // horizontal axis, degrees
    float yAxisValue = 0.5f;  // vertical axis, 0..1
    CameraBinding binding = CameraBinding::LockToTarget;
    Ref<SceneObject> alsoFrame;
    float alsoFrameShare = 0.5f;

    // The rig by index 0..2; another index throws std::out_of_range naming it.
    Rig& GetRig(int index);

    void LoadFields(Fields& f) override;

  protected:
    CameraPose computePose(float dt, bool snap) override;

  private:
    glm::vec3 aimPoint(const Rig& rig) const;
};

}  // namespace engine
