/*
 * Geometry for two kinds of shape: a segment with a radius, which covers spheres and capsules, and
 * an oriented box. Overlap, ray casting and pushing out each choose a method by kind, and most
 * reduce to finding the closest points between a segment and the other shape, then comparing that
 * distance with the radius. Nothing here keeps state. Box axes are expected to be unit length and
 * at right angles, and ray directions to be unit length.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace engine::physics {

namespace {
constexpr float kEps = 1e-6f;

float sqr(float v) {
    return v * v;
}

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

// A vector too short to have a dependable direction yields the fallback, which also avoids
// dividing by zero.
glm::vec3 unitOr(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > kEps ? v / len : fallback;
}

// Box-local coordinates of a world point.
glm::vec3 toLocal(const Shape& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

// Adds up the squared excess beyond each pair of faces, so a point inside gives 0. With half
// extents of 1, the local point (3, 0.5, 2) gives 4 + 0 + 1 = 5.
float sqrDistanceToBox(const Shape& box, const glm::vec3& p) {
    const glm::vec3 l = toLocal(box, p);
    float d = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float e = std::abs(l[i]) - box.half[i];
        if (e > 0.0f) d += e * e;
    }
    return d;
}

// Separating-axis test of two oriented boxes.
bool boxBox(const Shape& a, const Shape& b) {
    float ra, rb;
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            // When edges are nearly parallel their cross product is close to zero and the
            // comparison below would be decided by rounding; the small margin keeps it from
            // reporting a false gap.
            absR[i][j] = std::abs(r[i][j]) + kEps;
        }
    const glm::vec3 d = b.center - a.center;
    const glm::vec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
    // Boxes are apart if their projections leave a gap on one of 15 axes. The three of a come
    // first, then the three of b, then the nine cross products of an edge from each.
    for (int i = 0; i < 3; ++i) {
        ra = a.half[i];
        rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        rb = b.half[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Solves the quadratic with its leading term taken as 1, which is why the direction must be a unit
// vector. Aimed at the centre from 5 away with radius 1: cc is 24, b is -5, h is 1 and t is 4.
bool castSphere(const glm::vec3& c, float radius, const Ray& ray, float& t) {
    const glm::vec3 oc = ray.origin - c;
    const float cc = glm::dot(oc, oc) - radius * radius;
    if (cc <= 0.0f) return false;  // starts inside
    const float b = glm::dot(oc, ray.direction);
    const float h = b * b - cc;
    if (h < 0.0f) return false;
    t = -b - std::sqrt(h);
    return t >= 0.0f;
}

bool castSwept(const Shape& s, const Ray& ray, float& best) {
    // Tested against the whole capsule first, since a start inside the cylinder may lie outside
    // both end spheres and would otherwise hit one from within.
    if (glm::distance(ClosestOnSegment(s.a, s.b, ray.origin), ray.origin) <= s.radius) return false;
    bool hit = false;
    float t;
    best = std::numeric_limits<float>::infinity();
    if (castSphere(s.a, s.radius, ray, t) && t < best) best = t, hit = true;
    if (castSphere(s.b, s.radius, ray, t) && t < best) best = t, hit = true;
    // The side of the cylinder between the end caps.
    const glm::vec3 ba = s.b - s.a;
    const float baba = glm::dot(ba, ba);
    if (baba > kEps) {
        const glm::vec3 oa = ray.origin - s.a;
        const float bard = glm::dot(ba, ray.direction);
        const float baoa = glm::dot(ba, oa);
        const float qa = baba - bard * bard;
        // A ray parallel to the axis can enter only through a cap, and qa would be a divisor near
        // zero.
        if (qa > kEps) {
            const float qb = baba * glm::dot(ray.direction, oa) - baoa * bard;
            const float qc = baba * glm::dot(oa, oa) - baoa * baoa - s.radius * s.radius * baba;
            const float h = qb * qb - qa * qc;
            if (h >= 0.0f) {
                t = (-qb - std::sqrt(h)) / qa;
                const float y = baoa + t * bard;
                // y is the position along the axis scaled by the squared length, so 0 to baba lies
                // between the ends; beyond that the infinite cylinder was hit and the caps decide.
                if (t >= 0.0f && y > 0.0f && y < baba && t < best) best = t, hit = true;
            }
        }
    }
    return hit;
}

bool castBox(const Shape& box, const Ray& ray, float& tHit, glm::vec3& normal) {
    const glm::vec3 o = toLocal(box, ray.origin);
    const glm::vec3 d(glm::dot(ray.direction, box.axes[0]), glm::dot(ray.direction, box.axes[1]),
                      glm::dot(ray.direction, box.axes[2]));
    if (std::abs(o.x) <= box.half.x && std::abs(o.y) <= box.half.y && std::abs(o.z) <= box.half.z)
        return false;  // starts inside
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the ray misses if it starts outside them, otherwise they
        // set no limit.
        if (std::abs(d[i]) < kEps) {
            if (std::abs(o[i]) > box.half[i]) return false;
            continue;
        }
        float t1 = (-box.half[i] - o[i]) / d[i];
        float t2 = (box.half[i] - o[i]) / d[i];
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        // The ray is inside the box only once it has passed all three entries, so the latest one
        // gives the face. From x = -5 towards +x with half extent 1, t1 is 4 and the normal points
        // to -x; coming from the other side the swap turns the sign.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative entry means the box lies behind the start.
    if (axis < 0 || tmin < 0.0f) return false;
    tHit = tmin;
    normal = box.axes[axis] * sign;
    return true;
}
}  // namespace

Shape Shape::Sphere(const glm::vec3& c, float r) {
    Shape s;
    s.kind = Kind::Swept;
    // A sphere is a segment with both ends in one place, so the swept code handles it through its
    // zero-length cases.
    s.a = s.b = c;
    s.radius = r;
    return s;
}

Shape Shape::Capsule(const glm::vec3& a, const glm::vec3& b, float r) {
    Shape s;
    s.kind = Kind::Swept;
    s.a = a;
    s.b = b;
    s.radius = r;
    return s;
}

Shape Shape::Box(const glm::vec3& c, const glm::mat3& axes, const glm::vec3& half) {
    Shape s;
    s.kind = Kind::Box;
    s.center = c;
    s.axes = axes;
    s.half = half;
    return s;
}

Aabb Shape::Bounds() const {
    if (kind == Kind::Swept) {
        const glm::vec3 r(radius);
        return {glm::min(a, b) - r, glm::max(a, b) + r};
    }
    glm::vec3 ext(0.0f);
    // Each axis adds its reach in world x, y and z. A box with half extents of 1 turned 45 degrees
    // about y reaches about 1.414 along x and z.
    for (int i = 0; i < 3; ++i) ext += glm::abs(axes[i]) * half[i];
    return {center - ext, center + ext};
}

glm::vec3 Shape::Middle() const {
    return kind == Kind::Swept ? (a + b) * 0.5f : center;
}

Shape Shape::Moved(const glm::vec3& offset) const {
    // Shifts the points of both kinds, so there is no need to ask which is in use.
    Shape s = *this;
    s.a += offset;
    s.b += offset;
    s.center += offset;
    return s;
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < kEps) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

void ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s, t;
    if (a <= kEps && e <= kEps) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEps) {
        s = 0.0f;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            t = 0.0f;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Finds s for the infinite lines and clamps it. For parallel segments any s is as good
            // to start with, so 0 is used and t follows from it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // If t falls off the second segment it is fixed at that end, and s is worked out again
            // for the end point, since the earlier s belonged to a point no longer used.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Clamps in the box's own frame; a point inside comes back as itself, up to rounding.
glm::vec3 ClosestOnBox(const Shape& box, const glm::vec3& p) {
    const glm::vec3 l = toLocal(box, p);
    glm::vec3 out = box.center;
    for (int i = 0; i < 3; ++i) out += box.axes[i] * std::clamp(l[i], -box.half[i], box.half[i]);
    return out;
}

float SegmentBoxClosest(const Shape& box, const glm::vec3& a, const glm::vec3& b,
                        float& sqrDistance) {
    // The distance from a point of the segment to a convex box is convex along the segment,
    // so a golden-section search finds its minimum.
    const glm::vec3 ab = b - a;
    if (glm::dot(ab, ab) < kEps) {
        sqrDistance = sqrDistanceToBox(box, a);
        return 0.0f;
    }
    constexpr float kGold = 0.61803398875f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - kGold * (hi - lo), x2 = lo + kGold * (hi - lo);
    float f1 = sqrDistanceToBox(box, a + ab * x1), f2 = sqrDistanceToBox(box, a + ab * x2);
    // Each round keeps about 0.618 of the range and reuses one of the two samples, so it costs one
    // new distance. After 40 rounds about 4e-9 of the range is left.
    for (int i = 0; i < 40; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGold * (hi - lo);
            f1 = sqrDistanceToBox(box, a + ab * x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGold * (hi - lo);
            f2 = sqrDistanceToBox(box, a + ab * x2);
        }
    }
    float t = (lo + hi) * 0.5f;
    float best = sqrDistanceToBox(box, a + ab * t);
    // The ends are candidates too (the minimum may sit exactly on one).
    for (float end : {0.0f, 1.0f}) {
        const float d = sqrDistanceToBox(box, a + ab * end);
        if (d < best) best = d, t = end;
    }
    sqrDistance = best;
    return t;
}

bool Overlap(const Shape& s, const Shape& t) {
    if (s.kind == Shape::Kind::Swept && t.kind == Shape::Kind::Swept) {
        glm::vec3 c1, c2;
        ClosestSegmentSegment(s.a, s.b, t.a, t.b, c1, c2);
        // Touching counts as overlapping; comparing squares saves the root.
        return glm::dot(c1 - c2, c1 - c2) <= sqr(s.radius + t.radius);
    }
    if (s.kind == Shape::Kind::Box && t.kind == Shape::Kind::Box) return boxBox(s, t);
    const Shape& box = s.kind == Shape::Kind::Box ? s : t;
    const Shape& swept = s.kind == Shape::Kind::Box ? t : s;
    float d2;
    SegmentBoxClosest(box, swept.a, swept.b, d2);
    return d2 <= sqr(swept.radius);
}

// The outputs hold a result only when this returns true: for a box beyond maxDistance the normal
// has already been written.
bool Cast(const Shape& s, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) {
    float t;
    if (s.kind == Shape::Kind::Box) {
        if (!castBox(s, ray, t, normal) || t > maxDistance) return false;
        distance = t;
        return true;
    }
    if (!castSwept(s, ray, t) || t > maxDistance) return false;
    distance = t;
    const glm::vec3 p = ray.GetPoint(t);
    // The normal points from the segment to the hit point. With a radius near zero the two
    // coincide, and the normal faces back along the ray.
    normal = unitOr(p - ClosestOnSegment(s.a, s.b, p), -ray.direction);
    return true;
}

// Reads the body as a swept shape whatever its kind; bodyOf turns boxes into capsules for this.
// Returns zero when the two do not overlap, and otherwise a push without a vertical part.
glm::vec3 HorizontalPushOut(const Shape& body, const Shape& obstacle, const glm::vec3& fallback) {
    const glm::vec3 fb = unitOr(flat(fallback), glm::vec3(1.0f, 0.0f, 0.0f));
    if (obstacle.kind == Shape::Kind::Swept) {
        glm::vec3 cb, co;
        ClosestSegmentSegment(body.a, body.b, obstacle.a, obstacle.b, cb, co);
        const float reach = body.radius + obstacle.radius;
        const float d = glm::distance(cb, co);
        if (d >= reach) return glm::vec3(0.0f);
        // The separation needed in the horizontal plane, where the body is allowed to move.
        const glm::vec3 h = flat(cb - co);
        const float hl = glm::length(h);
        const float vy = cb.y - co.y;
        if (std::abs(vy) >= reach) return glm::vec3(0.0f);
        // The height difference already provides part of the separation. With a reach of 1 and a
        // difference of 0.6, 0.8 is needed horizontally; if 0.5 is there, the push is 0.3 plus a
        // tiny gap so that the next test finds them apart.
        const float needed = std::sqrt(reach * reach - vy * vy);
        const glm::vec3 dir =
            hl > kEps ? h / hl : unitOr(flat(body.Middle() - obstacle.Middle()), fb);
        return dir * (needed - hl + 1e-4f);
    }
    float d2;
    const float t = SegmentBoxClosest(obstacle, body.a, body.b, d2);
    const glm::vec3 p = body.a + (body.b - body.a) * t;
    if (d2 >= sqr(body.radius)) return glm::vec3(0.0f);
    if (d2 > kEps * kEps) {
        const glm::vec3 q = ClosestOnBox(obstacle, p);
        const glm::vec3 h = flat(p - q);
        const float hl = glm::length(h);
        // If the nearest point is straight above or below, there is no sideways direction to take
        // and the box axes below decide.
        if (hl > kEps) {
            const float vy = p.y - q.y;
            const float needed = std::sqrt(std::max(0.0f, body.radius * body.radius - vy * vy));
            return h / hl * (needed - hl + 1e-4f);
        }
    }
    // The body's axis is inside the box: leave by the shortest way along a horizontal-ish
    // box axis.
    const glm::vec3 l = toLocal(obstacle, p);
    glm::vec3 best(0.0f);
    float bestLen = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 h = flat(obstacle.axes[i]);
        const float hl = glm::length(h);
        if (hl < 0.5f) continue;  // mostly vertical: not a way out for a walking body
        for (float side : {1.0f, -1.0f}) {
            // Moving along the flattened axis gains only hl per unit, hence the division. For a
            // level axis with half extent 1, l of 0.25 and radius 0.5, leaving on the positive
            // side takes 1.25 and on the negative side 1.75, so the positive side wins.
            const float depth = (obstacle.half[i] - side * l[i] + body.radius) / hl + 1e-4f;
            if (depth < bestLen) {
                bestLen = depth;
                best = h / hl * side * depth;
            }
        }
    }
    return bestLen < std::numeric_limits<float>::infinity() ? best : fb * body.radius;
}

}  // namespace engine::physics
