// The world frame's rotation helpers: Euler angles both ways, look rotations, interpolation
// along the shorter way, and the handedness of the view matrix.
#include "platform/scene/math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerTurnsRightLooksDownAndReadsBack) {
    ExpectNear(math::Euler({0, 90, 0}) * math::kForward, {1, 0, 0});
    ExpectNear(math::Euler({90, 0, 0}) * math::kForward, {0, -1, 0});  // positive pitch looks down
    ExpectNear(math::Euler({0, 0, 90}) * math::kRight, {0, 1, 0});
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 200, 5}, {0, 359, 0},
                               {89, 45, 0},  {0, 0, 0},     {270, 30, 0}};
    for (const glm::vec3& e : cases) {
        const glm::vec3 back = math::EulerDegrees(math::Euler(e));
        // Same rotation, and the same angles where they are unique.
        ExpectNear(math::Euler(back) * math::kForward, math::Euler(e) * math::kForward);
        ExpectNear(math::Euler(back) * math::kUp, math::Euler(e) * math::kUp);
        if (e.x != 270.0f) ExpectNear(back, e, 2e-2f);
    }
}

TEST(MathTest, LookRotationFacesTheDirectionKeepingUpAndSurvivesDegenerateInput) {
    const glm::quat q = math::LookRotation({1, 0, 1});
    ExpectNear(q * math::kForward, glm::normalize(glm::vec3(1, 0, 1)));
    ExpectNear(q * math::kUp, math::kUp);
    EXPECT_NEAR(math::EulerDegrees(q).y, 45.0f, 1e-3f);
    ExpectNear(math::LookRotation({0, 0, 0}) * math::kForward, math::kForward);
    ExpectNear(math::LookRotation({0, 5, 0}) * math::kForward, {0, 1, 0});  // along up
}

TEST(MathTest, InterpolationTakesTheShorterWay) {
    const glm::quat a = math::Yaw(10), b = -math::Yaw(350);  // b is -10 degrees, stored negated
    for (auto lerp : {&math::Nlerp, &math::Slerp}) {
        const glm::quat mid = lerp(a, b, 0.5f);
        EXPECT_NEAR(math::YawOf(mid * math::kForward), 0.0f, 1e-3f);
        EXPECT_NEAR(std::abs(glm::dot(lerp(a, b, 2.0f), b)), 1.0f, 1e-5f);  // t clamped
    }
    // Slerp keeps a constant angular speed; nlerp does not.
    const glm::quat from = math::Yaw(0), to = math::Yaw(160);
    EXPECT_NEAR(math::YawOf(math::Slerp(from, to, 0.25f) * math::kForward), 40.0f, 1e-3f);
    EXPECT_GT(std::abs(math::YawOf(math::Nlerp(from, to, 0.25f) * math::kForward) - 40.0f), 1.0f);
}

TEST(MathTest, ViewMatrixPutsWhatIsAheadAtPositiveDepthAndRightAtPositiveX) {
    const glm::vec3 eye{2, 3, 4};
    const glm::quat rot = math::Yaw(90);  // looking along +x; its right is -z
    const glm::mat4 view = math::ViewMatrix(eye, rot);
    ExpectNear(glm::vec3(view * glm::vec4(eye + glm::vec3(5, 0, 0), 1)), {0, 0, 5});
    ExpectNear(glm::vec3(view * glm::vec4(eye + glm::vec3(0, 0, -1), 1)), {1, 0, 0});
    ExpectNear(glm::vec3(view * glm::vec4(eye + glm::vec3(0, 1, 0), 1)), {0, 1, 0});
}

}  // namespace
