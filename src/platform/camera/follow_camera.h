// A virtual camera that keeps an offset from its follow target and aims at its look-at target
// (the camera that frames the player while it walks about).
//
// Position: the follow target's position plus `followOffset` (turned by the binding), eased
// towards over `damping` seconds (0: rigid). Without a follow target it stays where its object
// is. Rotation: looking at the look-at target's position plus `lookAtOffset`; without one it
// keeps its object's rotation.
//
// Template fields, besides those of VirtualCamera: "followOffset" [x, y, z] (default
// [0, 8, -10]), "binding" ("world" or "lockToTarget", default world), "damping" (seconds).
#pragma once

#include "platform/camera/virtual_camera.h"

namespace engine {

class FollowCamera : public VirtualCamera {
  public:
    glm::vec3 followOffset{0.0f, 8.0f, -10.0f};
    CameraBinding binding = CameraBinding::World;
    float damping = 0.0f;

    void LoadFields(Fields& f) override;

  protected:
    CameraPose computePose(float dt, bool snap) override;
};

}  // namespace engine
