// Unit primitive meshes: sizes, normals, winding and closed surfaces.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <tuple>

using namespace engine;

namespace {

// Checks the generated meshes by their geometry alone, without drawing them. A table gives the
// expected counts for each shape, and the parameterised tests build each shape from it to check
// bounds, normals and winding; a further test matches up the edges of the closed ones. The shape
// tests work on positions with the stretch applied, since a capsule's halves only stand apart
// then. The remaining tests cover the stretch values, the shape names and the flat grid.
struct Expect {
    Primitive primitive;
    // Round shapes repeat the first column at the seam, so 16 segments need 17 vertices a row: a
    // sphere with 8 rings has 9 rows, 9 * 17 = 153.
    size_t vertices;
    // For the sphere, the two pole bands give 16 triangles each and the six between them 32 each:
    // 32 + 192 = 224, the same as 16 * 2 * 7.
    size_t triangles;
    // False for a surface with open borders, which skips the outward normal check and the edge
    // matching.
    bool closed;
};

// With the default detail of 16 segments and 8 rings.
const Expect kCases[] = {
    {Primitive::Box, 24, 12, true},
    {Primitive::Sphere, 9 * 17, 16 * 2 * 7, true},  // pole rows have one triangle per segment
    {Primitive::Cylinder, 2 * 17 + 2 * 18, 16 * 2 + 2 * 16, true},
    {Primitive::Capsule, 10 * 17, 16 * 2 * 8, true},
    {Primitive::Cone, 3 * 16 + 18, 16 + 16, true},
    {Primitive::Plane, 4, 2, false},
};

// Positions as the shape is drawn: capsule halves moved apart by one unit.
glm::vec3 drawn(const MeshVertex& v) {
    return v.position + glm::vec3(0.0f, v.stretch, 0.0f);
}

// Rounds to steps of 0.0001 so that vertices at one place compare equal, such as those doubled at
// a seam or split for different normals; 0.5 becomes 5000. Compared as raw floats, tiny
// differences there would look like holes.
std::tuple<long, long, long> key(glm::vec3 p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

}  // namespace

class PrimitiveMesh : public ::testing::TestWithParam<Expect> {};

TEST_P(PrimitiveMesh, CountsBoundsAndNormals) {
    const Expect& e = GetParam();
    MeshData m = BuildPrimitiveMesh(e.primitive);
    EXPECT_EQ(m.vertices.size(), e.vertices);
    EXPECT_EQ(m.triangleCount(), e.triangles);
    for (uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // The limit applies to the position before stretching, so a capsule's vertices also stay
        // within half a unit here.
        for (int a = 0; a < 3; ++a)
            EXPECT_LE(std::abs(v.position[a]), 0.5f + 1e-5f) << PrimitiveName(e.primitive);
        // Every shape is convex around its centre: normals point away from it.
        if (e.closed) {
            EXPECT_GT(glm::dot(v.normal, drawn(v)), 0.0f) << PrimitiveName(e.primitive);
        }
    }
}

TEST_P(PrimitiveMesh, TrianglesFaceOutwards) {
    const Expect& e = GetParam();
    MeshData m = BuildPrimitiveMesh(e.primitive);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                         &c = m.vertices[m.indices[t + 2]];
        // The cross product points to the side from which the corners run counter-clockwise, and
        // its length is twice the area, so a length near zero means a collapsed triangle.
        glm::vec3 face = glm::cross(drawn(b) - drawn(a), drawn(c) - drawn(a));
        ASSERT_GT(glm::length(face), 1e-7f)
            << "degenerate triangle in " << PrimitiveName(e.primitive);
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
            << PrimitiveName(e.primitive) << " triangle " << t / 3 << " winds inwards";
    }
}

// A closed shape has every edge used once in each direction (no holes, no flipped faces).
TEST(PrimitiveMeshes, ClosedShapesHaveNoHoles) {
    for (const Expect& e : kCases) {
        if (!e.closed) continue;
        MeshData m = BuildPrimitiveMesh(e.primitive);
        // Counts directed edges. A triangle a, b, c adds a to b, b to c and c to a, and the
        // neighbour across the first edge must add b to a.
        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
        for (size_t t = 0; t < m.indices.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                auto from = key(drawn(m.vertices[m.indices[t + k]]));
                auto to = key(drawn(m.vertices[m.indices[t + (k + 1) % 3]]));
                ++edges[{from, to}];
            }
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1) << PrimitiveName(e.primitive)
                                << ": an edge is used twice the same way";
            auto back = edges.find({edge.second, edge.first});
            EXPECT_TRUE(back != edges.end() && back->second == 1)
                << PrimitiveName(e.primitive) << ": open edge";
        }
    }
}

// GoogleTest puts this string into the test's name, so each shape's name must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveMesh, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(PrimitiveName(info.param.primitive));
});

TEST(PrimitiveMesh, CapsuleHalvesCarryTheirStretch) {
    MeshData m = BuildPrimitiveMesh(Primitive::Capsule);
    for (const MeshVertex& v : m.vertices) {
        // Vertices on the equator belong to either half, so the sign is checked only clear of y =
        // 0; the last check still holds them to one of the two values.
        if (v.position.y > 1e-5f) {
            EXPECT_EQ(v.stretch, 0.5f);
        }
        if (v.position.y < -1e-5f) {
            EXPECT_EQ(v.stretch, -0.5f);
        }
        EXPECT_TRUE(v.stretch == 0.5f || v.stretch == -0.5f);
    }
}

TEST(PrimitiveMesh, NamesRoundTrip) {
    // Count ends the loop, so a shape added before it is covered without changing this test.
    for (int i = 0; i < static_cast<int>(Primitive::Count); ++i) {
        auto p = static_cast<Primitive>(i);
        EXPECT_EQ(ParsePrimitive(PrimitiveName(p)), p);
    }
    EXPECT_EQ(ParsePrimitive("Sphere"), Primitive::Sphere);
    EXPECT_FALSE(ParsePrimitive("teapot").has_value());
}

// A grid of 4 cells a side has 5 * 5 = 25 vertices and 4 * 4 * 2 = 32 triangles. Asking for 1000
// would need 1001 * 1001 vertices, so the builder has to limit the size; 256 * 256 = 65536 is the
// most that 16-bit indices reach.
TEST(GridMesh, CoversTheUnitSquare) {
    MeshData g = BuildGridMesh(4);
    EXPECT_EQ(g.vertices.size(), 25u);
    EXPECT_EQ(g.triangleCount(), 32u);
    for (size_t t = 0; t < g.indices.size(); t += 3) {
        glm::vec3 a = g.vertices[g.indices[t]].position, b = g.vertices[g.indices[t + 1]].position,
                  c = g.vertices[g.indices[t + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "grid faces up";
    }
    // The largest grid still fits 16-bit indices.
    EXPECT_LE(BuildGridMesh(1000).vertices.size(), 65536u);
}
