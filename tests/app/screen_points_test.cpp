// Where the bot taps for a place in the world, seen through a follow camera that a wall pulled
// in close behind the player: the way on then lies behind the camera, off the view.
#include "app/autoplay/screen_points.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/camera/camera.h"
#include "platform/device/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/math.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"

namespace {

using talkisle::app::HeadingTapPoint;
using talkisle::app::WorldTapPoint;

constexpr uint32_t kGround = 1u << engine::Physics::kWalkableLayer;

class PulledInCamera : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(1080, 1920);
        engine::SceneObject* ground = engine::SceneManager::Active().CreateObject("Ground");
        ground->layer = engine::Physics::kWalkableLayer;
        ground->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
        ground->transform.setLocalPosition({0, -0.5f, 0});
        // The game's follow camera (9 m up and 11 m back, 40 degrees) pulled in to 3 m from
        // its aim point, a metre above the player's feet.
        const glm::vec3 aim = player + glm::vec3(0, 1, 0);
        const glm::vec3 at = aim + glm::normalize(glm::vec3(0, 8, -11)) * 3.0f;
        engine::SceneObject* o = engine::SceneManager::Active().CreateObject("Main");
        o->transform.setLocalPosition(at);
        o->transform.setLocalRotation(engine::math::LookRotation(aim - at));
        camera = o->AddComponent<engine::Camera>();
        camera->fieldOfView = 40.0f;
        Frame();
    }

    const glm::vec3 player{0, 0, 0};
    engine::Camera* camera = nullptr;
};

TEST_F(PulledInCamera, APlaceBehindTheCameraGetsATapThatWalksTowardsIt) {
    const glm::vec3 places[] = {{0, 0, -8}, {-6, 0, -6}, {5, 0, -7}};
    for (const glm::vec3& place : places) {
        const std::string name =
            "place " + std::to_string(place.x) + ", " + std::to_string(place.z);
        const glm::vec2 anchor(camera->WorldToScreenPoint(player));
        EXPECT_FALSE(WorldTapPoint(*camera, place, anchor, kGround)) << name;

        const auto tap = HeadingTapPoint(*camera, player, place, kGround);
        ASSERT_TRUE(tap) << name;
        EXPECT_GE(tap->x, 40.0f) << name;
        EXPECT_LE(tap->x, 1080.0f - 40.0f) << name;
        EXPECT_GE(tap->y, 40.0f) << name;
        const engine::RaycastHit hit =
            engine::Physics::RaycastFromScreen(*camera, *tap, engine::Physics::kUnlimited, kGround);
        ASSERT_TRUE(hit.hit) << name;
        // A step along the way: nearer the place, and hardly off the line to it.
        const float before = glm::distance(player, place);
        const float after = glm::distance(hit.point, place);
        EXPECT_LT(after, before - 0.2f) << name;
        const glm::vec3 step = hit.point - player;
        EXPECT_GT(glm::dot(glm::normalize(step), glm::normalize(place - player)), 0.95f) << name;
    }
}

TEST_F(PulledInCamera, NoHeadingTapForThePlayersOwnSpotOrOverTheSea) {
    EXPECT_FALSE(HeadingTapPoint(*camera, player, player + glm::vec3(0, 2, 0), kGround));
    // With nothing walkable on the screen's edge nor on the way back, there is no tap.
    EXPECT_FALSE(HeadingTapPoint(*camera, player, {0, 0, -8}, 1u));
}

}  // namespace
