/*
 * Turns the live components into the instance lists, blob shadows and shore shapes of one frame.
 * GatherLive empties the lists, sends meshes and characters in as shapes, collects the seas and
 * ends with Finish. AddShape only records the world boxes of casters and ground; Finish reads them
 * once all are in, so a caster can land on ground that was added after it. The lists ground and
 * groundToWorld grow together, and shore placement relies on their equal indices.
 */
#include "platform/render/scene_draw.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/render/character_renderer.h"
#include "platform/render/environment.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/sea_renderer.h"
#include "platform/scene/scene_object.h"

namespace engine {

ShadowCaster BoundsOf(const glm::mat4& unitToWorld) {
    // The box starts inside out, so the first corner sets both ends. Bits 0, 1 and 2 of i choose
    // the side in x, y and z: i = 5 is (0.5, -0.5, 0.5).
    ShadowCaster b{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        glm::vec3 w = glm::vec3(unitToWorld * glm::vec4(corner, 1.0f));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

GroundShape MakeGround(const glm::mat4& unitToWorld, bool round) {
    // Taken from the original matrix, so the thickness given to a plane below does not move its
    // top.
    ShadowCaster b = BoundsOf(unitToWorld);
    // A plane has no thickness; its inverse needs some in y.
    glm::mat4 m = unitToWorld;
    if (glm::length(glm::vec3(m[1])) < 1e-6f) m[1] = glm::vec4(0.0f, 1e-3f, 0.0f, 0.0f);
    return {glm::inverse(m), b.min, b.max, round};
}

namespace {
bool footprintContains(const GroundShape& g, glm::vec3 p) {
    // In the unit shape's space rotation and scale are gone; the disc has radius 0.5, hence the
    // 0.25 for its square.
    glm::vec3 u = glm::vec3(g.worldToUnit * glm::vec4(p.x, g.max.y, p.z, 1.0f));
    if (g.round) return u.x * u.x + u.z * u.z <= 0.25f;
    return std::abs(u.x) <= 0.5f && std::abs(u.z) <= 0.5f;
}
}  // namespace

std::optional<BlobShadow> PlaceBlob(const ShadowCaster& caster,
                                    std::span<const GroundShape> ground) {
    glm::vec3 centre = 0.5f * (caster.min + caster.max);
    float bottom = caster.min.y;
    std::optional<float> groundY;
    for (const GroundShape& g : ground) {
        // With a bottom at 1.0, a top at 1.2 still counts as ground and one at 1.3 does not; among
        // those that count, the highest wins.
        if (g.max.y > bottom + blob::kSink) continue;
        if (groundY && g.max.y <= *groundY) continue;
        if (footprintContains(g, centre)) groundY = g.max.y;
    }
    if (!groundY) {
        if (bottom < -blob::kSink) return std::nullopt;
        groundY = 0.0f;
    }
    // A sunk bottom counts as height 0. A caster 1 wide and 1.5 above its ground has fade 0.5,
    // radius 0.5 * (1.55 + 0.375) = 0.96 and alpha 0.25.
    float height = std::max(0.0f, bottom - *groundY);
    float fade = std::clamp(1.0f - height / blob::kFadeHeight, 0.0f, 1.0f);
    if (fade <= 0.0f) return std::nullopt;
    float footprint = 0.5f * std::max(caster.max.x - caster.min.x, caster.max.z - caster.min.z);
    float radius = footprint * (1.55f + 0.25f * std::min(height, 2.0f));
    return BlobShadow{{centre.x, *groundY + blob::kLift, centre.z}, radius, blob::kAlpha * fade};
}

std::optional<ShoreShape> ShoreAt(const GroundShape& g, const glm::mat4& unitToWorld, float y) {
    if (!(g.min.y < y && g.max.y > y)) return std::nullopt;
    glm::vec3 centre = glm::vec3(unitToWorld * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The shape's x and z axes seen from above. One that shrinks to a point has no direction, and
    // dividing by its length would fail, so such a shape has no shore.
    glm::vec2 ax{unitToWorld[0].x, unitToWorld[0].z};
    glm::vec2 az{unitToWorld[2].x, unitToWorld[2].z};
    float lx = glm::length(ax), lz = glm::length(az);
    if (lx < 1e-6f || lz < 1e-6f) return std::nullopt;
    return ShoreShape{{centre.x, centre.z}, {0.5f * lx, 0.5f * lz}, ax / lx, g.round};
}

void CapsuleShape(const glm::mat4& objectToWorld, const glm::vec3& offset, const glm::vec3& size,
                  glm::mat4& unitToWorld, float& stretch) {
    // Round ends take the width; the straight part makes up the rest of the height.
    float w = std::max(size.x, 1e-4f);
    // A size of (0.5, 1.5, 0.5) scales by 0.5 and stretches by 2: the unit height of 1 becomes 3,
    // times 0.5 is 1.5. A shape lower than wide is a squashed sphere instead.
    if (size.y >= w) {
        unitToWorld = glm::scale(glm::translate(objectToWorld, offset), glm::vec3(w, w, size.z));
        stretch = size.y / w - 1.0f;
    } else {
        unitToWorld = glm::scale(glm::translate(objectToWorld, offset), size);
        stretch = 0.0f;
    }
}

void SceneDrawList::Clear() {
    for (auto& list : meshes) list.clear();
    for (auto& list : translucent) list.clear();
    casters.clear();
    ground.clear();
    groundToWorld.clear();
    blobs.clear();
    seas.clear();
    shores.clear();
}

size_t SceneDrawList::meshCount() const {
    size_t n = 0;
    for (const auto& list : meshes) n += list.size();
    return n + translucentCount();
}

size_t SceneDrawList::translucentCount() const {
    size_t n = 0;
    for (const auto& list : translucent) n += list.size();
    return n;
}

void SceneDrawList::AddShape(Primitive p, const glm::mat4& unitToWorld, const glm::vec4& color,
                             float stretch, bool castShadow, bool isGround) {
    // Count is no shape, and as an index it would lie past the end of the lists.
    if (p == Primitive::Count) return;
    auto& lists = color.a < 0.999f ? translucent : meshes;
    lists[static_cast<size_t>(p)].push_back({unitToWorld, color, stretch});
    if (castShadow) {
        // A capsule's unit box is its width; its real height includes the stretch.
        glm::mat4 bounds = unitToWorld;
        if (stretch > 0.0f) bounds = glm::scale(bounds, glm::vec3(1.0f, 1.0f + stretch, 1.0f));
        casters.push_back(BoundsOf(bounds));
    }
    if (isGround) {
        ground.push_back(MakeGround(unitToWorld, p == Primitive::Cylinder));
        groundToWorld.push_back(unitToWorld);
    }
}

void SceneDrawList::Finish() {
    for (const ShadowCaster& c : casters)
        if (auto b = PlaceBlob(c, ground)) blobs.push_back(*b);
    // The first sea in list order that has foam and is not flat sets the water height for the
    // shores.
    for (const SeaRenderer* sea : seas) {
        if (!sea->foam || sea->flat) continue;
        float y = sea->transform().position().y;
        for (size_t i = 0; i < ground.size(); ++i)
            if (auto s = ShoreAt(ground[i], groundToWorld[i], y)) shores.push_back(*s);
        break;  // one sea carries the foam
    }
}

void SceneDrawList::GatherLive() {
    Clear();
    for (const MeshRenderer* m : RenderWorld::Meshes()) {
        glm::mat4 world;
        float stretch = 0.0f;
        if (m->primitive == Primitive::Capsule)
            CapsuleShape(m->transform().localToWorld(), m->offset, m->size, world, stretch);
        else
            world = m->shapeToWorld();
        const glm::vec4 own = PaintColor(m->paint, m->color);
        // Fade changes alpha alone: an own alpha of 1 with a fade of 0.5 gives 0.5, which AddShape
        // files as translucent.
        const glm::vec4 color(glm::vec3(own), own.a * m->fade);
        AddShape(m->primitive, world, color, stretch, m->castShadow, m->isGround());
    }
    for (const CharacterRenderer* c : RenderWorld::Characters()) c->AddShapes(*this);
    // Plain pointers, valid only while the seas live.
    for (const SeaRenderer* s : RenderWorld::Seas()) seas.push_back(s);
    Finish();
}

}  // namespace engine
