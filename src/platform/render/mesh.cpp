/*
 * Builds the vertices and indices of the unit shapes on the CPU. BuildPrimitiveMesh limits the
 * detail, then hands an empty MeshData to the builder of the shape, which appends vertices and
 * joins them by the indices addVertex returned or by offsets from the first one; BuildGridMesh
 * does the same for a flat grid. Vertices are shared only where normal and stretch agree, so hard
 * edges have their own copies on each side.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// The cast holds for at most 65536 vertices, so the clamps in the two public functions must keep a
// mesh within that. The largest primitive, a capsule of 64 segments and 32 rings, has 34 * 65 =
// 2210.
uint16_t addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, float stretch = 0.0f) {
    m.vertices.push_back({p, n, stretch});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

void addTriangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Quad a-b-c-d in order around its face.
void addQuad(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

void buildBox(MeshData& m) {
    struct Face {
        glm::vec3 n, u, v;  // cross(u, v) == n
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        // For the +x face u is y and v is z, so b - a is y, cc - a is y + z, and their cross
        // product is +x, out of the box. Each face has its own four vertices to keep its normal
        // flat.
        glm::vec3 c = f.n * 0.5f;
        uint16_t a = addVertex(m, c + 0.5f * (-f.u - f.v), f.n);
        uint16_t b = addVertex(m, c + 0.5f * (f.u - f.v), f.n);
        uint16_t cc = addVertex(m, c + 0.5f * (f.u + f.v), f.n);
        uint16_t d = addVertex(m, c + 0.5f * (-f.u + f.v), f.n);
        addQuad(m, a, b, cc, d);
    }
}

glm::vec3 onCircle(float phi, float radius, float y) {
    return {radius * std::cos(phi), y, radius * std::sin(phi)};
}

// Rows of a sphere from the north to the south pole; `stretchOf(row)` tags capsule halves.
// Each row has segments + 1 vertices (the seam is doubled). Rows are joined by quads.
template <class RowFn>
void buildLatheRows(MeshData& m, int rowCount, int segments, RowFn row) {
    const uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int r = 0; r < rowCount; ++r) {
        auto [theta, stretch] = row(r);
        for (int s = 0; s <= segments; ++s) {
            float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                        std::sin(theta) * std::sin(phi)};
            // On a sphere about the origin the normal is the unit position, so half of it gives
            // radius 0.5.
            addVertex(m, n * 0.5f, n, stretch);
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r + 1 < rowCount; ++r) {
        for (int s = 0; s < segments; ++s) {
            auto at = [&](int rr, int ss) {
                return static_cast<uint16_t>(first + rr * stride + ss);
            };
            uint16_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // All vertices of a pole row lie on one point: a and b coincide in the first band, c
            // and d in the last, so the triangle without area is left out. With 8 rings and 16
            // segments that makes 8 * 32 - 2 * 16 = 224 triangles.
            bool northPole = r == 0;
            bool southPole = r + 1 == rowCount - 1;
            if (!northPole) addTriangle(m, a, b, c);
            if (!southPole) addTriangle(m, a, c, d);
        }
    }
}

void buildSphere(MeshData& m, MeshDetail d) {
    buildLatheRows(m, d.rings + 1, d.segments, [&](int r) {
        return std::pair{glm::pi<float>() * static_cast<float>(r) / static_cast<float>(d.rings),
                         0.0f};
    });
}

void buildCapsule(MeshData& m, MeshDetail d) {
    // An odd ring count rounds down to an even one, so that a row falls on the equator, where the
    // capsule is split: 5 rings give half = 2.
    const int half = std::max(1, d.rings / 2);
    // Upper half rows 0..half (stretch +0.5), lower half rows half..2*half (stretch -0.5): the
    // equator row appears twice, and the band between the copies becomes the straight side.
    buildLatheRows(m, 2 * half + 2, d.segments, [&](int r) {
        // With half = 4, rows 4 and 5 are both ring 4 (theta pi / 2), tagged +0.5 and -0.5. Later
        // rows lag by one, so row 9 is ring 8, the south pole.
        int ring = r <= half ? r : r - 1;
        float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(2 * half);
        return std::pair{theta, r <= half ? 0.5f : -0.5f};
    });
}

// A flat disc of radius 0.5 at height y facing up (+1) or down (-1).
void buildCap(MeshData& m, int segments, float y, float facing) {
    glm::vec3 n{0.0f, facing, 0.0f};
    uint16_t centre = addVertex(m, {0.0f, y, 0.0f}, n);
    uint16_t ring0 = static_cast<uint16_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s)
        addVertex(
            m,
            onCircle(glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments),
                     0.5f, y),
            n);
    for (int s = 0; s < segments; ++s) {
        uint16_t a = static_cast<uint16_t>(ring0 + s), b = static_cast<uint16_t>(ring0 + s + 1);
        // Angles run from +x towards +z, so centre, b, a faces up and centre, a, b faces down.
        if (facing > 0)
            addTriangle(m, centre, b, a);
        else
            addTriangle(m, centre, a, b);
    }
}

void buildCylinder(MeshData& m, MeshDetail d) {
    uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int s = 0; s <= d.segments; ++s) {
        float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(d.segments);
        glm::vec3 n = onCircle(phi, 1.0f, 0.0f);
        addVertex(m, onCircle(phi, 0.5f, 0.5f), n);
        addVertex(m, onCircle(phi, 0.5f, -0.5f), n);
    }
    for (int s = 0; s < d.segments; ++s) {
        // Side vertices alternate top and bottom, so the next column starts two further on.
        uint16_t top = static_cast<uint16_t>(first + 2 * s),
                 bottom = static_cast<uint16_t>(top + 1);
        addQuad(m, top, static_cast<uint16_t>(top + 2), static_cast<uint16_t>(bottom + 2), bottom);
    }
    buildCap(m, d.segments, 0.5f, 1.0f);
    buildCap(m, d.segments, -0.5f, -1.0f);
}

void buildCone(MeshData& m, MeshDetail d) {
    // The side normal leans up by the slope: radius 0.5 over height 1.
    auto sideNormal = [](float phi) {
        // From base to apex the side goes (-0.5, 1) in radius and height; its dot product with (1,
        // 0.5) is 0, so this normal is square to it.
        return glm::normalize(glm::vec3(std::cos(phi), 0.5f, std::sin(phi)));
    };
    for (int s = 0; s < d.segments; ++s) {
        float step = glm::two_pi<float>() / static_cast<float>(d.segments);
        float phi0 = step * static_cast<float>(s), phi1 = phi0 + step;
        uint16_t a = addVertex(m, onCircle(phi0, 0.5f, -0.5f), sideNormal(phi0));
        // The apex is repeated for each segment with the normal of the segment's middle, as no
        // single normal suits every side.
        uint16_t apex = addVertex(m, {0.0f, 0.5f, 0.0f}, sideNormal(0.5f * (phi0 + phi1)));
        uint16_t b = addVertex(m, onCircle(phi1, 0.5f, -0.5f), sideNormal(phi1));
        addTriangle(m, a, apex, b);
    }
    buildCap(m, d.segments, -0.5f, -1.0f);
}

void buildPlane(MeshData& m) {
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    uint16_t a = addVertex(m, {-0.5f, 0.0f, -0.5f}, up);
    uint16_t b = addVertex(m, {-0.5f, 0.0f, 0.5f}, up);
    uint16_t c = addVertex(m, {0.5f, 0.0f, 0.5f}, up);
    uint16_t d = addVertex(m, {0.5f, 0.0f, -0.5f}, up);
    addQuad(m, a, b, c, d);
}

}  // namespace

MeshData BuildPrimitiveMesh(Primitive p, MeshDetail detail) {
    // Fewer than three segments would enclose nothing, and two rings leave a sphere one row
    // between its poles.
    detail.segments = std::clamp(detail.segments, 3, 64);
    detail.rings = std::clamp(detail.rings, 2, 32);
    MeshData m;
    switch (p) {
        case Primitive::Box:
            buildBox(m);
            break;
        case Primitive::Sphere:
            buildSphere(m, detail);
            break;
        case Primitive::Cylinder:
            buildCylinder(m, detail);
            break;
        case Primitive::Capsule:
            buildCapsule(m, detail);
            break;
        case Primitive::Cone:
            buildCone(m, detail);
            break;
        case Primitive::Plane:
            buildPlane(m);
            break;
        case Primitive::Count:
            break;
    }
    return m;
}

MeshData BuildGridMesh(int cells) {
    // At 250 cells there are 251 * 251 = 63001 vertices, within reach of 16-bit indices; 256 cells
    // would need 66049 and the indices would wrap.
    cells = std::clamp(cells, 1, 250);
    MeshData m;
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    for (int i = 0; i <= cells; ++i)
        for (int k = 0; k <= cells; ++k)
            addVertex(m,
                      {static_cast<float>(i) / static_cast<float>(cells) - 0.5f, 0.0f,
                       static_cast<float>(k) / static_cast<float>(cells) - 0.5f},
                      up);
    const int stride = cells + 1;
    for (int i = 0; i < cells; ++i)
        for (int k = 0; k < cells; ++k) {
            // With 2 cells the stride is 3 and the first quad is 0, 1, 4, 3: along +z, then +x,
            // which faces up.
            auto at = [&](int ii, int kk) { return static_cast<uint16_t>(ii * stride + kk); };
            addQuad(m, at(i, k), at(i, k + 1), at(i + 1, k + 1), at(i + 1, k));
        }
    return m;
}

}  // namespace engine
