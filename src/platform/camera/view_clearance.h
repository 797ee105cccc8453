// How much of a camera's view solid things fill close to the lens: a roof, a wall or a parked
// car a few metres in front of the camera that hides a large part of the picture without
// standing between the camera and its subjects. The interview camera compares its two sides
// with it.
#pragma once

#include "platform/camera/virtual_camera.h"

namespace engine {

// The share, 0 to 1, of a grid of sight lines spread evenly over the view of `pose` on a screen
// `aspect` wide for each unit of height that meet a solid collider (no trigger, off the
// walkable ground) within `reach` metres of the lens. People are looked past: one standing
// that near is taken out of the picture by the occluder fade.
float SolidShareNearLens(const CameraPose& pose, float aspect, float reach);

}  // namespace engine
