/*
 * Drives the output camera from the virtual cameras once per frame. The system first updates the
 * pose of every running virtual camera, then steps each brain, which picks the live one and either
 * copies its pose or blends towards it. The result is written to the brain's own transform and to
 * the field of view of the camera on the same object. That output is also the starting point of
 * the next blend, so a switch picks up from what was last applied.
 */
#include "platform/camera/camera_brain.h"

#include <algorithm>
#include <vector>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_system.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/ui_fields.h"

namespace engine {

TALKISLE_COMPONENT(CameraBrain);

CameraSystem& CameraSystem::Get() {
    static CameraSystem* s = new CameraSystem;  // outlives brains freed at exit
    // The flag outlasts Reset(), which clears just the brains, so the system is added to the frame
    // loop a single time.
    if (!s->registered_) {
        s->registered_ = true;
        FrameLoop::Add(Phase::Layout, s, 0);
    }
    return *s;
}

void CameraSystem::Remove(CameraBrain* b) {
    std::erase(brains_, b);
}

void CameraSystem::Run(Phase) {
    const float dt = Time::deltaTime();
    // No game code runs here, so neither list can change meanwhile. Every virtual camera
    // follows its targets, shown or not, so a later switch starts from where it should be.
    for (VirtualCamera* v : VirtualCamera::Running()) v->UpdatePose(dt);
    // Brains come second because they read the poses the loop above has just computed.
    for (CameraBrain* b : brains_) b->ManualUpdate(dt);
}

namespace {
float easeInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The slope is zero at both ends, so a blend starts and stops softly: 0.25 gives 0.156, 0.5
    // gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

Camera* CameraBrain::outputCamera() const {
    return object().GetComponent<Camera>();
}

VirtualCamera* CameraBrain::pickLive() {
    VirtualCamera* best = nullptr;
    // With two cameras at priority 10 and activation orders 3 and 5, the second wins; a lone
    // camera of priority 11 would beat both.
    for (VirtualCamera* v : VirtualCamera::Running())
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
            best = v;
    return best;
}

CameraPose CameraBrain::currentOutput() const {
    // The 60 degrees stand in when the brain's object has no Camera.
    CameraPose p{transform().position(), transform().rotation(), 60.0f};
    if (const Camera* c = outputCamera()) p.fieldOfView = c->fieldOfView;
    return p;
}

void CameraBrain::apply(const CameraPose& pose) {
    transform().setPosition(pose.position);
    transform().setRotation(pose.rotation);
    if (Camera* c = outputCamera()) c->fieldOfView = pose.fieldOfView;
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* next = pickLive();
    bool switched = false;
    if (next != live_.get()) {
        switched = true;
        // The first camera ever shown is cut to; so is every change under a cut blend.
        const bool blend =
            hadLive_ && defaultBlend.style == BlendStyle::EaseInOut && defaultBlend.time > 0.0f;
        // hadLive_ stays set once a camera has been shown, so one that appears after a spell with
        // none is blended to from the resting view.
        if (blend && next) {
            // This has to be read before apply() moves the transform. In the middle of a blend it
            // holds the half-way pose, so the view does not jump.
            blendFrom_ = currentOutput();
            blendElapsed_ = 0.0f;
            // The length is copied, so changing defaultBlend during a blend affects the next one
            // and not this one.
            blendTime_ = defaultBlend.time;
            blending_ = true;
        } else {
            blending_ = false;
        }
        live_ = Ref<VirtualCamera>(next);
        if (next) hadLive_ = true;
    }
    if (!live_) {
        blending_ = false;
        return;
    }
    // The target pose is fetched anew on each step, so a blend homes in on a camera that is itself
    // moving.
    const CameraPose& to = live_->pose();
    if (!blending_) {
        apply(to);
        return;
    }
    // The frame of the switch still shows where the blend starts.
    if (!switched) blendElapsed_ += dt;
    // Ending here keeps the ratio below 1, and the last step lands exactly on the target pose.
    if (blendElapsed_ >= blendTime_) {
        blending_ = false;
        apply(to);
        return;
    }
    // With a blend of 2 seconds, 0.5 seconds in gives a ratio of 0.25 and a weight of about 0.156.
    const float t = easeInOut(blendElapsed_ / blendTime_);
    apply({math::Lerp(blendFrom_.position, to.position, t),
           math::Slerp(blendFrom_.rotation, to.rotation, t),
           blendFrom_.fieldOfView + (to.fieldOfView - blendFrom_.fieldOfView) * t});
}

void CameraBrain::LoadFields(Fields& f) {
    ReadEnum(f, "defaultBlend", defaultBlend.style,
             {{"cut", BlendStyle::Cut}, {"easeInOut", BlendStyle::EaseInOut}});
    f.read("blendTime", defaultBlend.time);
    // Zero is accepted and acts as a cut, because ManualUpdate blends just for times above zero.
    if (defaultBlend.time < 0.0f) {
        f.error("blendTime", fmt::format("must not be negative, found {}", defaultBlend.time));
        defaultBlend.time = 2.0f;
    }
}

void CameraBrain::StepEnable() {
    if (!registered_) CameraSystem::Get().Add(this);
    registered_ = true;
}

void CameraBrain::StepDisable() {
    // The live camera and the blend state are kept, so a brain switched on again goes on with its
    // blend if the same virtual camera is still picked.
    CameraSystem::Get().Remove(this);
    registered_ = false;
}

CameraBrain::~CameraBrain() {
    if (registered_) CameraSystem::Get().Remove(this);
}

}  // namespace engine
