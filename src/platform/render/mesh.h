// Mesh data of the unit primitives, built on the CPU and uploaded once.
//
// Every primitive fits the box -0.5..0.5 on each axis and is scaled to its size when drawn:
//   box       the unit cube
//   sphere    diameter 1
//   cylinder  diameter 1, height 1, flat caps
//   capsule   diameter 1; its two half spheres are moved apart by `stretch` when drawn (the
//             vertices of the upper half carry +0.5, the lower half -0.5), so a tall capsule
//             keeps round ends instead of squashed ones
//   cone      base of diameter 1 at y = -0.5, apex at y = +0.5
//   plane     1 x 1 in x and z at y = 0, facing up
// Triangles wind so that cross(b - a, c - a) points out of the shape along its normal.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/primitive.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    float stretch = 0.0f;  // capsule halves: +0.5 / -0.5, else 0
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    size_t triangleCount() const { return indices.size() / 3; }
};

// Segment counts of the round shapes: low poly, but round enough for heads and trunks.
struct MeshDetail {
    int segments = 16;  // around the vertical axis
    int rings = 8;      // from pole to pole (spheres and capsules)
};

MeshData BuildPrimitiveMesh(Primitive p, MeshDetail detail = {});

// A flat grid of (cells + 1)^2 vertices over -0.5..0.5 in x and z, for the sea.
MeshData BuildGridMesh(int cells);

}  // namespace engine
