// What one frame of the 3D scene draws, gathered from the live renderer components on the CPU:
// mesh instances by primitive, blob shadows, the seas and the shore shapes their foam follows.
// The lists keep their capacity from frame to frame, so a still scene allocates nothing.
#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/primitive.h"

namespace engine {

class SeaRenderer;

struct MeshInstance {
    glm::mat4 model;  // unit mesh to world
    glm::vec4 color;
    float stretch;  // capsules: how far the half spheres move apart, in unit-mesh units
};

// A soft dark disc lying on the ground under a shadow caster.
struct BlobShadow {
    glm::vec3 centre;
    float radius;
    float alpha;  // darkness at the centre, 0..1
};

// A caster, by its world bounding box.
struct ShadowCaster {
    glm::vec3 min, max;
};

// A flat-topped shape blobs can lie on: its top height and its footprint.
struct GroundShape {
    glm::mat4 worldToUnit;  // world to the unit mesh's space (-0.5..0.5)
    glm::vec3 min, max;     // world bounding box; max.y is the top
    bool round;             // cylinder footprint: a disc
};

// Where the sea meets a ground shape that crosses the water line (footprint in x and z).
struct ShoreShape {
    glm::vec2 centre;
    glm::vec2 halfSize;  // along the shape's own x and z axes
    glm::vec2 axisX;     // unit direction of the shape's x axis in the x/z plane
    bool round;
};

namespace blob {
// How far a caster's bottom may sink into the ground it stands on and still count as on it.
constexpr float kSink = 0.25f;
// Darkness at the centre of a blob on the ground, and how far above the ground it fades.
constexpr float kAlpha = 0.5f;
constexpr float kFadeHeight = 3.0f;
// A blob this little above its ground keeps it from flickering through.
constexpr float kLift = 0.02f;
}  // namespace blob

// The blob under a caster: on the highest ground top below its centre that lies at most
// blob::kSink above its bottom; over no ground, on the water line y = 0 if the caster is above
// it; otherwise none. The blob is a little wider than the footprint and fades with height.
std::optional<BlobShadow> PlaceBlob(const ShadowCaster& caster,
                                    std::span<const GroundShape> ground);

// The world bounding box of a unit-mesh shape.
ShadowCaster BoundsOf(const glm::mat4& unitToWorld);
GroundShape MakeGround(const glm::mat4& unitToWorld, bool round);
// The ground's footprint where it crosses height y, if it does.
std::optional<ShoreShape> ShoreAt(const GroundShape& g, const glm::mat4& unitToWorld, float y);

struct SceneDrawList {
    using PerPrimitive =
        std::array<std::vector<MeshInstance>, static_cast<size_t>(Primitive::Count)>;
    PerPrimitive meshes;       // opaque
    PerPrimitive translucent;  // colour alpha below 1: drawn after the sea, blended
    std::vector<ShadowCaster> casters;
    std::vector<GroundShape> ground;
    std::vector<glm::mat4> groundToWorld;
    std::vector<BlobShadow> blobs;
    std::vector<const SeaRenderer*> seas;
    std::vector<ShoreShape> shores;

    void Clear();
    size_t meshCount() const;
    size_t translucentCount() const;
    // Adds a shape; casters and ground also feed blob placement and shores.
    void AddShape(Primitive p, const glm::mat4& unitToWorld, const glm::vec4& color, float stretch,
                  bool castShadow, bool ground);
    // Places blobs of all casters and shores of all seas, after every shape was added.
    void Finish();
    // Gathers the live MeshRenderers, CharacterRenderers and SeaRenderers, then Finish().
    void GatherLive();
};

// The unit-mesh matrix and stretch that draw a capsule of bounding size `size` with round ends.
void CapsuleShape(const glm::mat4& objectToWorld, const glm::vec3& offset, const glm::vec3& size,
                  glm::mat4& unitToWorld, float& stretch);

}  // namespace engine
