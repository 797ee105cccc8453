// A camera: what part of the world is seen and how it maps to the screen.
//
// Perspective with a vertical field of view, near and far clip distances, and the full screen
// as its view (aspect from Screen). A camera may carry a stack of overlay cameras drawn over
// it in order (the main camera's blur and UI cameras). Switching a camera on or off (its
// enabled flag, or its object shown or hidden) is a `camera` trace event {name, enabled}.
//
// Screen points are pixels with the origin at the bottom-left and y up; viewport points run
// 0..1 the same way. Projections return the depth in front of the camera (world units along
// its view axis) as z; a point behind the camera has a negative z.
//
// The main camera is the first running camera tagged "MainCamera", else the first running
// camera that draws the world.
//
// Template fields: "fieldOfView" (degrees, default 60), "nearClipPlane" (0.3), "farClipPlane"
// (1000), "draws" ("world", "blur": blurs what is under it, "ui": the canvas only),
// "cameraStack" (["@path", ...] of cameras).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/camera/ray.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace engine {

class Camera : public Component {
  public:
    enum class Draws { World, Blur, Ui };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Draws draws = Draws::World;
    std::vector<Ref<Camera>> cameraStack;  // overlays, drawn in order over this camera

    static Camera* main();
    // Running cameras, in the order they were switched on.
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at screen (x, y) and depth z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the near clip plane through a screen or viewport point, away from the camera.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void LoadFields(Fields& f) override;
    void StepEnable() override;
    void StepDisable() override;
    ~Camera() override;

  private:
    // Direction in camera space through a viewport point, scaled to depth 1.
    glm::vec3 eyeDirection(const glm::vec2& viewport) const;
    bool registered_ = false;
};

// The `camera` trace event of a camera or virtual camera switching on or off.
void TraceCameraSwitch(const Component& camera, bool enabled);

}  // namespace engine
