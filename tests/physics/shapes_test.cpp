// Overlap and ray tests of the collision shapes.
#include "platform/physics/shapes.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/math.h"

using engine::Ray;
using engine::physics::Shape;

namespace {
// Checks overlap tests, ray casts and horizontal push-out for spheres, capsules and boxes against
// known answers. The first two run through tables of named cases, and the name is printed when a
// case fails. The push-out test relies on Overlap to tell whether the body has come free, so a
// failure there can also come from Overlap.
glm::mat3 yawAxes(float degrees) {
    return glm::mat3_cast(engine::math::Yaw(degrees));
}

// The expected answer holds for both orders of a and b.
struct OverlapCase {
    const char* name;
    Shape a, b;
    bool overlap;
};
}  // namespace

TEST(Shapes, OverlapTable) {
    // Many pairs lie just inside or outside contact, and touching counts as overlap. The turned
    // boxes also catch a lost rotation: the corner reaches 1.41, so a box whose near face is at
    // 2.3 - 1 = 1.3 overlaps and one at 2.5 - 1 = 1.5 does not, while an unturned box would end at
    // 1 and miss both.
    const OverlapCase cases[] = {
        {"spheres apart", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2.1f, 0, 0}, 1), false},
        {"spheres touching", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2, 0, 0}, 1), true},
        {"sphere beside capsule body", Shape::Sphere({0.9f, 1, 0}, 0.5f),
         Shape::Capsule({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f), true},
        {"sphere above capsule top", Shape::Sphere({0, 2.6f, 0}, 0.5f),
         Shape::Capsule({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f), false},
        {"parallel capsules", Shape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
         Shape::Capsule({0.9f, 1, 0}, {0.9f, 3, 0}, 0.5f), true},
        {"capsules far apart", Shape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
         Shape::Capsule({3, 0, 0}, {3, 2, 0}, 0.5f), false},
        // A box turned 45 degrees: its corner reaches sqrt(2) along x.
        {"sphere near turned box corner", Shape::Sphere({1.8f, 0, 0}, 0.5f),
         Shape::Box({0, 0, 0}, yawAxes(45), {1, 1, 1}), true},
        {"sphere off turned box face", Shape::Sphere({1.2f, 0, 1.2f}, 0.4f),
         Shape::Box({0, 0, 0}, yawAxes(45), {1, 1, 1}), false},
        {"capsule through box", Shape::Capsule({0, -5, 0}, {0, 5, 0}, 0.1f),
         Shape::Box({0, 0, 0}, glm::mat3(1), {0.5f, 0.5f, 0.5f}), true},
        {"boxes turned apart", Shape::Box({0, 0, 0}, yawAxes(45), {1, 1, 1}),
         Shape::Box({2.5f, 0, 0}, glm::mat3(1), {1, 1, 1}), false},
        {"boxes turned overlapping", Shape::Box({0, 0, 0}, yawAxes(45), {1, 1, 1}),
         Shape::Box({2.3f, 0, 0}, glm::mat3(1), {1, 1, 1}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::physics::Overlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(engine::physics::Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
        // Bounds must overlap whenever the shapes do, or a check by bounds would drop real
        // contacts. The reverse is not required: bounds may meet while the shapes stay apart.
        if (c.overlap) {
            EXPECT_TRUE(c.a.Bounds().Overlaps(c.b.Bounds())) << c.name;
        }
    }
}

TEST(Shapes, RayTable) {
    // For a miss, distance and normal are only placeholders and are not compared.
    struct Case {
        const char* name;
        Shape shape;
        Ray ray;
        bool hit;
        float distance;
        glm::vec3 normal;
    };
    // Distances run from the ray's origin to the surface. The capsule's top is at 2 + 0.5 = 2.5,
    // so a ray from height 10 travels 7.5. A ray that starts inside a sphere counts as a miss.
    const Case cases[] = {
        {"sphere ahead",
         Shape::Sphere({0, 0, 5}, 1),
         Ray({0, 0, 0}, {0, 0, 1}),
         true,
         4,
         {0, 0, -1}},
        {"sphere behind", Shape::Sphere({0, 0, -5}, 1), Ray({0, 0, 0}, {0, 0, 1}), false, 0, {}},
        {"inside sphere", Shape::Sphere({0, 0, 0}, 1), Ray({0, 0, 0}, {0, 0, 1}), false, 0, {}},
        {"capsule side",
         Shape::Capsule({3, 0, 0}, {3, 2, 0}, 0.5f),
         Ray({0, 1, 0}, {1, 0, 0}),
         true,
         2.5f,
         {-1, 0, 0}},
        {"capsule from above, along its axis",
         Shape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
         Ray({0, 10, 0}, {0, -1, 0}),
         true,
         7.5f,
         {0, 1, 0}},
        {"box top from above",
         Shape::Box({0, -0.5f, 0}, glm::mat3(1), {10, 0.5f, 10}),
         Ray({2, 5, 3}, {0, -1, 0}),
         true,
         5,
         {0, 1, 0}},
        {"turned box corner",
         Shape::Box({0, 0, 0}, yawAxes(45), {1, 1, 1}),
         Ray({-5, 0, 0}, {1, 0, 0}),
         true,
         5 - std::sqrt(2.0f),
         {-0.7071f, 0, 0.7071f}},
        {"box missed",
         Shape::Box({0, 0, 0}, glm::mat3(1), {1, 1, 1}),
         Ray({-5, 1.5f, 0}, {1, 0, 0}),
         false,
         0,
         {}},
    };
    for (const auto& c : cases) {
        float d = -1;
        glm::vec3 n(0);
        const bool hit = engine::physics::Cast(c.shape, c.ray, 100.0f, d, n);
        ASSERT_EQ(hit, c.hit) << c.name;
        if (!hit) continue;
        EXPECT_NEAR(d, c.distance, 1e-3f) << c.name;
        // The turned corner is an edge: either face normal is right there.
        if (std::string(c.name) != "turned box corner") {
            EXPECT_NEAR(glm::distance(n, c.normal), 0.0f, 1e-3f) << c.name;
        }
    }
    float d;
    glm::vec3 n;
    // The sphere's surface is 4 away, just beyond the limit of 3.9.
    EXPECT_FALSE(
        engine::physics::Cast(Shape::Sphere({0, 0, 5}, 1), Ray({0, 0, 0}, {0, 0, 1}), 3.9f, d, n))
        << "beyond the maximum distance";
}

TEST(Shapes, PushOutSeparatesHorizontally) {
    // With its round ends the body spans heights 0 to 2.
    const Shape body = Shape::Capsule({0, 0.4f, 0}, {0, 1.6f, 0}, 0.4f);
    // Each obstacle starts in contact: the first capsule's axis is 0.5 away, less than the radii's
    // sum of 0.9, and the first box's near face is at 0.8 - 0.5 = 0.3, within the body's radius of
    // 0.4.
    const Shape obstacles[] = {
        Shape::Capsule({0.5f, 0.5f, 0}, {0.5f, 1.5f, 0}, 0.5f), Shape::Sphere({0, 1, 0.6f}, 0.5f),
        Shape::Box({0.8f, 1, 0}, glm::mat3(1), {0.5f, 1, 0.5f}),
        Shape::Box({0.1f, 1, 0}, yawAxes(30), {0.5f, 1, 0.5f}),  // the body's axis inside the box
    };
    for (const Shape& o : obstacles) {
        ASSERT_TRUE(engine::physics::Overlap(body, o));
        Shape moved = body;
        // Each push is worked out from the position the last one left, and only the place after
        // the fourth has to be free.
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 push = engine::physics::HorizontalPushOut(moved, o, {0, 0, -1});
            // A push must not lift or sink the body, even from a sphere.
            EXPECT_EQ(push.y, 0.0f);
            moved = moved.Moved(push);
        }
        EXPECT_FALSE(engine::physics::Overlap(moved, o));
    }
    // Shapes already apart, here 3 against radii of 0.9 together, get no push at all.
    EXPECT_EQ(engine::physics::HorizontalPushOut(body, Shape::Sphere({3, 1, 0}, 0.5f), {1, 0, 0}),
              glm::vec3(0));
}
