// The physics of the world: trigger contacts, ray casts and keeping characters on the ground.
//
// Each frame's physics phase finds the pairs of running colliders that overlap, at least one
// of them a trigger, and calls StepContact once when a pair begins to overlap (enter only; a
// pair that separates and meets again enters again). Pairs on the same object or under the same
// rigid body never meet. The step costs time linear in the number of colliders (sweep and prune
// along the axis where they spread most) and allocates nothing once its lists have grown.
//
// Layers are the objects' layers 0..31; a layer mask has bit (1 << layer) set for each layer
// it includes. Layer 8 is walkable ground.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>

#include "platform/camera/ray.h"
#include "platform/physics/collider.h"
#include "platform/scene/ref.h"

namespace engine {

class SceneObject;
class Camera;

struct RaycastHit {
    bool hit = false;
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    explicit operator bool() const { return hit; }
};

// What a character keeps between its moves to go round an obstacle it ran into head-on: the
// side it goes round by (1 left, -1 right, seen from above; 0 none) and the way it was heading
// when it met it. Cleared when the way ahead is free again.
struct CharacterSlide {
    int side = 0;
    glm::vec3 heading{0.0f};
};

class Physics {
  public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr int kWalkableLayer = 8;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    static constexpr uint32_t LayerMask(int layer) { return 1u << static_cast<unsigned>(layer); }

    // The nearest running collider whose layer is in `layerMask` that the ray enters within
    // `maxDistance`. Colliders the ray starts inside are not hit; triggers are hit unless
    // `hitTriggers` is false.
    static RaycastHit Raycast(const Ray& ray, float maxDistance = kUnlimited,
                              uint32_t layerMask = kAllLayers, bool hitTriggers = true);

    // The same for the ray from `camera` through a screen point (pixels, origin bottom-left),
    // starting at the camera's near clip plane: what a touch on the screen points at.
    static RaycastHit RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint,
                                        float maxDistance = kUnlimited,
                                        uint32_t layerMask = kAllLayers, bool hitTriggers = true);

    // Moves a character by a world offset the way root motion does, and returns the offset
    // applied. A character that stands on walkable ground (a solid collider of layer 8 within
    // reach below it) never leaves it: a move that would is cut to the part along x or z that
    // stays on the ground, else to its part along the edge, or refused; on the ground it keeps its
    // feet on the surface. Its body (the first solid collider of the object, else a point) is then
    // pushed sideways out of the solid colliders of other objects (ground excluded). With
    // `slide`, a push that meets a wall or a shore head-on goes round it by the nearer side
    // (see CharacterSlide) instead of running in place.
    static glm::vec3 MoveCharacter(SceneObject& character, const glm::vec3& offset,
                                   CharacterSlide* slide = nullptr);
    // The height of walkable ground under `point` (searched from 1 above to 2 below it), if any.
    static bool GroundBelow(const glm::vec3& point, float& groundY,
                            const SceneObject* ignore = nullptr);

    // Finds new contacts and calls their contact steps; the frame loop runs it every frame.
    static void Step();

    // Running colliders and overlapping trigger pairs as of the last step (tests, benches).
    static size_t ColliderCount();
    static size_t ContactCount();
};

}  // namespace engine
