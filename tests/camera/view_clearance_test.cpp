// How much of a view solid things fill near the lens: what counts (walls, parked cars), what is
// looked past (ground, triggers, people, anything beyond the reach), and about how much of the
// view a box below the eye line takes.
#include "platform/camera/view_clearance.h"

#include <gtest/gtest.h>

#include "camera/camera_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/character_renderer.h"

using namespace engine;

namespace {

struct Case {
    const char* what;
    glm::vec3 at, size;
    enum Kind { Scenery, Car, Ground, Trigger, Person } kind;
    float share;  // expected, within one grid row's worth
};

class ViewClearanceTest : public CameraFixture, public ::testing::WithParamInterface<Case> {};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

TEST_P(ViewClearanceTest, ShareOfTheViewFilledNearTheLens) {
    const Case& c = GetParam();
    if (c.size.x > 0.0f) {
        SceneObject* o = MakeObject(c.what, c.at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = c.size;
        if (c.kind == Case::Car) o->AddComponent<Rigidbody>()->isKinematic = true;
        if (c.kind == Case::Ground) o->layer = Physics::kWalkableLayer;
        if (c.kind == Case::Trigger) box->isTrigger = true;
        if (c.kind == Case::Person) o->AddComponent<CharacterRenderer>();
    }
    Frame();
    // At the origin looking along +z, 60 degrees up and down, on a square screen.
    const CameraPose pose{{0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f, {0, 0, 10}};
    EXPECT_NEAR(SolidShareNearLens(pose, 1.0f, 5.0f), c.share, 1.0f / 18.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewClearanceTest,
    ::testing::Values(Case{"nothing", {}, {}, Case::Scenery, 0.0f},
                      Case{"a wall 2 m ahead", {0, 0, 3}, {30, 30, 2}, Case::Scenery, 1.0f},
                      Case{"a wall beyond the reach", {0, 0, 7}, {30, 30, 2}, Case::Scenery, 0.0f},
                      // Its top just under the eye line: the four rows of sight lines below it.
                      Case{"a roof below the eye line",
                           {0, -5.01f, 2.5f},
                           {30, 10, 3},
                           Case::Scenery,
                           4.0f / 9.0f},
                      Case{
                          "a parked car filling the view", {0, 0, 3}, {30, 30, 2}, Case::Car, 1.0f},
                      Case{"walkable ground", {0, 0, 3}, {30, 30, 2}, Case::Ground, 0.0f},
                      Case{"a trigger", {0, 0, 3}, {30, 30, 2}, Case::Trigger, 0.0f},
                      Case{"a person", {0, 0, 3}, {30, 30, 2}, Case::Person, 0.0f}));

}  // namespace
