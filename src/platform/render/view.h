// The camera view the 3D scene is drawn from, and the scene's light.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct View {
    glm::mat4 view{1.0f};
    glm::mat4 proj{1.0f};
    glm::vec3 eye{0.0f};
    bool hasScene = false;  // false: no camera looks at the world (a loading screen)
};

// The view of the main camera (camera.h); without one, the fallback view if set.
View MainView(float aspect);

// A view used when no camera exists: looks from `eye` at `target` (tests and screenshots of
// scenes without a camera). Cleared with ClearFallbackView.
void SetFallbackView(glm::vec3 eye, glm::vec3 target, float fovDegrees = 40.0f);
void ClearFallbackView();

// True while the scene behind the UI is shown blurred: a running camera that draws "blur" in
// the main camera's stack (the blur camera is on), or the blur is forced.
bool SceneBlurred();
// Forces the blur on (tests, screenshots of bare scenes); off leaves it to the cameras.
void SetSceneBlurred(bool on);

// Warm sun and soft pastel sky; the same for every scene unless changed.
struct Lighting {
    glm::vec3 sunDirection{-0.45f, -0.8f, 0.38f};  // towards which the light travels
    glm::vec3 sunColor{1.0f, 0.93f, 0.82f};
    glm::vec3 skyAmbient{0.62f, 0.72f, 0.86f};
    glm::vec3 groundAmbient{0.55f, 0.48f, 0.42f};
    glm::vec3 zenithColor{0.47f, 0.71f, 0.93f};
    glm::vec3 horizonColor{0.86f, 0.92f, 0.96f};
    glm::vec3 shadowColor{0.20f, 0.18f, 0.35f};
    float fogStart = 40.0f;
    float fogEnd = 130.0f;
    glm::vec4 emptyColor{0.93f, 0.90f, 0.86f, 1.0f};  // behind the UI when nothing 3D is shown
};
Lighting& SceneLighting();

}  // namespace engine
