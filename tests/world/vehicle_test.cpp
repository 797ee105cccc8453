// Cars that drive off when their person leaves, and the touch marker's short life.
#include "world/vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/assets/template_store.h"
#include "platform/camera/camera.h"
#include "platform/device/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/math.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "test_support/engine_fixture.h"
#include "test_support/inline_template.h"
#include "world/road.h"
#include "world/touch_point.h"

using namespace engine;

namespace {
// Runs on the bare engine without the game's level, so each test creates the cars, land or markers
// it needs. RoadTest below builds on it.
class VehicleTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Frame();
    }
    // A volume that stands for a character of the given tag.
    SceneObject* Volume(const char* tag, glm::vec3 pos) {
        // The tag also serves as the object's name. With its radius of 0.5, the trigger covers a
        // point 0.2 from its centre, which is how the marker test brings a volume into contact.
        SceneObject* o = SceneManager::Active().CreateObject(tag);
        o->tag = tag;
        o->transform.setLocalPosition(pos);
        auto* c = o->AddComponent<SphereCollider>();
        c->isTrigger = true;
        c->radius = 0.5f;
        return o;
    }
};
}  // namespace

TEST_F(VehicleTest, EveryKindLoadsAsItsOwnCar) {
    // A set drops duplicates, so two ids that loaded the same car would leave fewer than 14 names.
    std::set<std::string> names;
    for (int id = 0; id < 14; ++id) {
        Vehicle* car = Vehicle::OnCreate(id);
        ASSERT_NE(car, nullptr) << "Vehicle " << id;
        EXPECT_GE(car->object().childCount(), 5u) << "Vehicle " << id << " has a body and wheels";
        names.insert(car->object().name);
    }
    EXPECT_EQ(names.size(), 14u);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(Log::Recent().empty()) << Log::Recent().front();
}

TEST_F(VehicleTest, MissingKindIsReportedAndGivesNothing) {
    // Ids 0 to 13 load in the test above, so 14 is the first one past the end.
    EXPECT_EQ(Vehicle::OnCreate(14), nullptr);
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_NE(Log::Recent().back().find("Vehicle/Vehicle 14"), std::string::npos);
}

TEST_F(VehicleTest, ParkedCarNeverMoves) {
    Vehicle* car = Vehicle::OnCreate(0);
    car->transform().setPosition({4, 0.5f, 2});
    // Longer than the 10.2 s after which a departing car is gone, so neither the drive nor the
    // vanishing may start without OnMove.
    Advance(12.0);
    EXPECT_EQ(car->transform().position(), glm::vec3(4, 0.5f, 2));
    EXPECT_TRUE(car->object().activeSelf());
}

TEST_F(VehicleTest, DrivesTheWayItFacesAtThreeUnitsASecondForTenSeconds) {
    Vehicle* car = Vehicle::OnCreate(3);
    const glm::vec3 start(1, 0.5f, -2);
    car->transform().setPosition(start);
    car->transform().setRotation(math::Yaw(90.0f));  // facing +x
    car->OnMove();
    const double movedAt = Time::time();

    Frames(11);  // 0.183 s
    EXPECT_EQ(car->transform().position(), start) << "still for the first 0.2 s";

    Advance(1.0);
    const glm::vec3 offset = car->transform().position() - start;
    EXPECT_NEAR(offset.z, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-4f);
    // Only the time after the 0.2 s wait counts: about 1.18 s after OnMove the car should be 3 *
    // 0.98 = 2.95 along. The tolerance is one frame's travel plus rounding, because the wait can
    // end between two frames.
    EXPECT_NEAR(offset.x, 3.0f * float(Time::time() - movedAt - 0.2), 3.0f * kStep + 1e-3f);

    while (car->object().activeSelf() && Time::time() - movedAt < 20.0) Frame();
    EXPECT_FALSE(car->object().activeSelf());
    // 0.2 s of waiting plus 10 s of driving, with two frames of slack. The car is switched off
    // rather than destroyed, so its position and time() can still be read below.
    EXPECT_NEAR(Time::time() - movedAt, 10.2, 2.0 * kStep);
    EXPECT_NEAR(car->transform().position().x - start.x, 30.0f, 3.0f * kStep + 1e-3f);
    EXPECT_GE(car->time(), 10.0f);
}

// An island 10 x 10 with its top at y 0.5, and sea all round.
static SceneObject* Island() {
    // The box is centred on the origin, so the shores lie at x and z = 5 and -5; the positions in
    // the tests below are chosen from that.
    SceneObject* island = SceneManager::Active().CreateObject("Island");
    island->layer = Physics::kWalkableLayer;
    island->AddComponent<BoxCollider>()->size = {10, 1, 10};
    return island;
}

TEST_F(VehicleTest, OnAnIslandADepartingCarTurnsAtTheShoreAndNeverDrivesIntoTheSea) {
    Island();
    Vehicle* car = Vehicle::OnCreate(3);
    car->transform().setPosition({0, 0.5f, 2});  // facing +z, the shore 3 ahead
    Frame();
    car->OnMove();
    float driven = 0.0f, y = 0.0f;
    glm::vec3 last = car->transform().position();
    // Ends when the car switches itself off, or at the first frame that finds no ground under it,
    // since ASSERT_TRUE leaves the test.
    while (car->object().activeSelf()) {
        Frame();
        const glm::vec3 at = car->transform().position();
        driven += glm::distance(at, last);
        last = at;
        ASSERT_TRUE(Physics::GroundBelow(at, y, &car->object()))
            << "in the sea at " << at.x << ", " << at.z << " after " << car->time() << " s";
    }
    // Straight ahead there are only 3 units of land, so more than 20 without leaving the ground
    // takes repeated turning.
    EXPECT_GT(driven, 20.0f) << "it drove on, round the island";
}

TEST_F(VehicleTest, ACarParkedOverTheWaterStandsOnTheNearestLand) {
    Island();
    Vehicle* car = Vehicle::OnCreate(0);
    car->transform().setPosition({0, 0.5f, 6.5f});  // 1.5 beyond the shore
    Frame();
    car->StandOnLand();
    float y = 0.0f;
    EXPECT_TRUE(Physics::GroundBelow(car->transform().position(), y, &car->object()));
    // The shore is 1.5 away, so a limit of 2.01 lets the car stand up to about 0.5 inland but not
    // be sent to some farther spot, such as the island's middle.
    EXPECT_LT(glm::distance(car->transform().position(), glm::vec3(0, 0.5f, 6.5f)), 2.01f);
    // One on land stays where it is.
    car->transform().setPosition({1, 0.5f, 1});
    car->StandOnLand();
    EXPECT_EQ(car->transform().position(), glm::vec3(1, 0.5f, 1));
}

TEST_F(VehicleTest, MarkerNeverReachedVanishesTwoSecondsAfterItsFirstFrame) {
    TouchPoint* marker = TouchPoint::OnCreate({2, 0.5f, 3});
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform().position(), glm::vec3(2, 0.5f, 3));
    // The Ref turns false once the object is destroyed, while the raw marker pointer would dangle,
    // so the later checks go through the Ref.
    Ref<SceneObject> o(&marker->object());
    Frame();  // its first frame
    // Stops two frames short of the 2 s; the two frames after the check complete them, which pins
    // the end of the marker's life from both sides.
    Advance(2.0 - 2 * kStep);
    EXPECT_TRUE(o);
    Frames(2);
    EXPECT_FALSE(o);
}

TEST_F(VehicleTest, MarkerGoesAtOnceWhenThePlayerEntersButStaysForOthers) {
    Ref<SceneObject> marker(&TouchPoint::OnCreate({0, 0.5f, 0})->object());
    SceneObject* person = Volume("Npc", {5, 0.5f, 0});
    SceneObject* player = Volume("Player", {-5, 0.5f, 0});
    // Both volumes are still 5 away in this frame, so the moves that follow are real entries and
    // not overlaps from the start.
    Frame();
    person->transform.setLocalPosition({0.2f, 0.5f, 0});
    // The person gets three frames and the player only one, so a marker that merely reacted late
    // to the person would be caught here.
    Frames(3);
    EXPECT_TRUE(marker) << "a person's volume leaves the marker alone";
    player->transform.setLocalPosition({-0.2f, 0.5f, 0});
    Frame();
    EXPECT_FALSE(marker);
}

// Roads: an island 10 x 10 (its shore at z = 5) with one road that leaves it along +z as a
// bridge 40 long, and a main camera that either watches the bridge or looks away from it.
namespace {
class RoadTest : public VehicleTest {
  protected:
    // The points are set directly on the component, without the template parsing that the
    // bad-points test goes through.
    Road* MakeRoad(std::vector<glm::vec3> points) {
        SceneObject* o = SceneManager::Active().CreateObject("Road");
        Road* road = o->AddComponent<Road>();
        road->points = std::move(points);
        return road;
    }
    void MakeCamera(glm::vec3 at, glm::vec3 lookAt) {
        SceneObject* o = SceneManager::Active().CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->transform.setLocalPosition(at);
        // LookRotation takes a direction, not a point, so the two positions must differ.
        o->transform.setLocalRotation(math::LookRotation(lookAt - at));
        o->AddComponent<Camera>();
    }
    // Drives the car off; returns where it was when it went, and checks every frame that it
    // stood on the land or on the road.
    glm::vec3 DriveOff(Vehicle* car, const Road& road) {
        // The backing-out test has already called OnMove by this point, so a second call must
        // still let a moving car finish its road.
        car->OnMove();
        glm::vec3 last = car->transform().position();
        float y;
        // The limit of 70 s ends the loop for a car that never goes; the check after it then
        // fails. The position is taken before each frame, so the result is the last place where
        // the car was still active.
        while (car->object().activeSelf() && car->time() < 70.0f) {
            last = car->transform().position();
            const bool onLand = Physics::GroundBelow(last, y, &car->object());
            // Half the width, because DistanceTo is compared with the reach to one side of the
            // road's line.
            EXPECT_TRUE(onLand || road.DistanceTo(last) < road.width * 0.5f)
                << "over the open sea at " << last.x << ", " << last.z;
            // One report is enough: without the break, a car over the sea would add a failure
            // every frame.
            if (HasFailure()) break;
            Frame();
        }
        EXPECT_FALSE(car->object().activeSelf());
        return last;
    }
};
}  // namespace

TEST_F(RoadTest, ACarDrivesItsRoadAndGoesOnlyWhereNoOneSeesIt) {
    struct Case {
        const char* what;
        glm::vec3 cameraAt, lookAt;
        float goneBeyondZ, goneBeforeZ;
    };
    // The last two numbers bracket the z where the car goes: around the road's end at 40, or just
    // past the shore at 5.
    const Case cases[] = {
        {"watched all the way: it goes at the road's end", {0, 30, -20}, {0, 0, 25}, 37, 41},
        {"looked away from: it goes as it leaves the land", {0, 10, -5}, {0, 0, -20}, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not per case, so each case resets the engine and builds its
        // own island, camera and road.
        ResetEngine();
        Frame();
        Island();
        MakeCamera(c.cameraAt, c.lookAt);
        // The road starts behind the parking place and bends once on the land.
        const Road* road = MakeRoad({{3, 0.5f, -3}, {3, 0.5f, 1}, {0, 0.5f, 3}, {0, 0.5f, 40}});
        // From z = -2 the road is 3 + 3.6 + 37 = 43.6 long. At 3 units a second, ten seconds would
        // end near z = 26, so passing 37 shows that the roadless time limit does not apply here.
        Vehicle* car = Vehicle::OnCreate(3);
        car->transform().setPosition({3, 0.5f, -2});  // facing +z, on its road
        Frame();
        const glm::vec3 gone = DriveOff(car, *road);
        EXPECT_GT(gone.z, c.goneBeyondZ);
        EXPECT_LT(gone.z, c.goneBeforeZ);
    }
}

TEST_F(RoadTest, ACarParkedFacingAwayBacksOntoItsRoad) {
    Island();
    const Road* road = MakeRoad({{0, 0.5f, 0}, {0, 0.5f, 3}, {-3, 0.5f, 3}});
    Vehicle* car = Vehicle::OnCreate(3);
    car->transform().setPosition({0, 0.5f, 0.5f});
    car->transform().setRotation(math::Yaw(180.0f));  // facing -z, the road's way lies behind
    Frame();
    car->OnMove();
    Advance(0.5);
    // The car faces -z, so a growing z means that it is moving in reverse.
    EXPECT_GT(car->transform().position().z, 0.5f) << "backs out first";
    const glm::vec3 gone = DriveOff(car, *road);
    // The road's end lies well inside the island, so neither the shore nor the sea can be what
    // ends this drive.
    EXPECT_LT(glm::distance(gone, glm::vec3(-3, 0.5f, 3)), Vehicle::kReach + 0.2f)
        << "went at the road's end, on the land";
}

TEST_F(RoadTest, BadPointsAreOneLineAndTheRoadIsLeftOut) {
    // The second point has two numbers instead of three. The object and its Road are still
    // created, but usable() is false, and the log has to name both the file and the field.
    const Template t = InlineTemplate(
        "Road",
        R"({"name": "Road", "components": [{"type": "Road", "points": [[0, 0.5, 0], [1, 2]]}]})");
    SceneObject* o = TemplateStore::Instantiate(t);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->GetComponent<Road>()->usable());
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_NE(Log::Recent().back().find("Test/Road.json"), std::string::npos);
    EXPECT_NE(Log::Recent().back().find("points"), std::string::npos) << Log::Recent().back();
    Vehicle* car = Vehicle::OnCreate(3);
    Frame();
    car->OnMove();
    Advance(1.0);
    // The faulty Road is still in the scene, so an empty route shows that the car passed it over.
    EXPECT_TRUE(car->route().empty()) << "no road to follow: it drives straight on";
}
