// The camera brain on the main camera: each frame it shows the live virtual camera, the one of
// highest priority among the running ones (the latest switched on when several share it).
//
// When the live camera changes, the brain goes over by its default blend: a cut jumps at once;
// an ease in and out glides from what the camera showed at that moment to the new camera's
// pose over the blend time (position and field of view along an S-curve, rotation along the
// same curve on the sphere). A change in the middle of a blend starts the new one from what is
// on screen then. With no running virtual camera the camera stays where it is.
//
// Runs in the cameras-and-layout phase of each frame, before the UI layout, so the frame's
// poses use the positions the animation phase has just produced.
//
// Template fields: "defaultBlend" ("cut" or "easeInOut", default easeInOut), "blendTime"
// (seconds, default 2).
#pragma once

#include "platform/camera/virtual_camera.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace engine {

class Camera;

class CameraBrain : public Component {
  public:
    enum class BlendStyle { Cut, EaseInOut };
    struct Blend {
        BlendStyle style = BlendStyle::EaseInOut;
        float time = 2.0f;  // seconds
    };

    Blend defaultBlend;

    // The virtual camera shown (or blended to) now, or none.
    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // The camera this brain drives: the one on its object.
    Camera* outputCamera() const;

    // One step of `dt` seconds over the virtual cameras' current poses: picks the live one and
    // moves the output camera (the frame loop runs it for every running brain, after updating
    // every running virtual camera).
    void ManualUpdate(float dt);

    void LoadFields(Fields& f) override;
    void StepEnable() override;
    void StepDisable() override;
    ~CameraBrain() override;

  private:
    static VirtualCamera* pickLive();
    CameraPose currentOutput() const;
    void apply(const CameraPose& pose);

    Ref<VirtualCamera> live_;
    bool hadLive_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    float blendTime_ = 0.0f;
    CameraPose blendFrom_;
    bool registered_ = false;
};

}  // namespace engine
