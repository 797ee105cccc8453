// Opening levels over the real templates: the player at its start point, people and cars
// spawned 0.1 s apart and paired by index, the level choice past the seventh level, and tearing
// a level down for the next.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <set>

#include "core/tq_config.h"
#include "platform/assets/template_store.h"
#include "platform/camera/camera.h"
#include "platform/camera/follow_camera.h"
#include "platform/camera/orbit_camera.h"
#include "platform/device/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/math.h"
#include "platform/time/clock.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "world/road.h"
#include "world/vehicle.h"
#include "world/world_fixture.h"

using namespace engine;

namespace {
// Fixture for the tests that open a level. Its static helpers inspect a level that is already
// open; the ones that look at parked cars need SpawnAll to have run, because they read
// vehicleList.
class LevelTest : public WorldFixture {
  protected:
    // What a level places off the shore (tagged "Offshore": a landmark's islet, a jetty, a
    // boat) is out of everyone's way: no walkable ground under its shapes, so it changes no
    // one's path, and no road through them, so no car drives through it.
    static void ExpectOffshoreOutOfTheWay(const Level& level) {
        // The tag counts for everything below the tagged object: the walk starts at the shape
        // itself and goes up through its parents until there is none left.
        auto offshore = [](const SceneObject* o) {
            for (; o; o = o->parent())
                if (o->tag == "Offshore") return true;
            return false;
        };
        // Counted so that the check below the loop can tell "all shapes passed" from "no shape was
        // looked at".
        int shapes = 0;
        for (MeshRenderer* shape : level.object().GetComponentsInChildren<MeshRenderer>()) {
            if (!offshore(&shape->object())) continue;
            ++shapes;
            // The middle of the shape's footprint and eight points round its rim.
            for (int i = 0; i <= 8; ++i) {
                // Steps of 45 degrees: i = 2 gives 90 degrees and the rim point (0, 0.5). Index 8
                // would come back to the angle of index 0, so it stands for the centre instead.
                const float a = glm::radians(45.0f * float(i));
                const glm::vec2 unit =
                    i == 8 ? glm::vec2(0.0f) : 0.5f * glm::vec2(std::cos(a), std::sin(a));
                // Shape coordinates run from -0.5 to 0.5, so the matrix brings in the size, turn
                // and place of the shape, and a radius of 0.5 lands on its rim.
                glm::vec3 p =
                    glm::vec3(shape->shapeToWorld() * glm::vec4(unit.x, 0.0f, unit.y, 1.0f));
                // The shape's own height is dropped. Every probe starts at the same level, so a
                // tall lighthouse and a flat jetty are judged alike.
                p.y = 0.5f;
                float y = 0.0f;
                EXPECT_FALSE(Physics::GroundBelow(p, y))
                    << shape->object().path() << " stands on walkable ground at " << p.x << ", "
                    << p.z;
                // A level may have no road to find, and then there is nothing to measure.
                // Otherwise half the width is the road's reach to either side: a road 4 wide needs
                // more than 2 between its line and the point.
                if (const Road* road = Road::Nearest(p)) {
                    EXPECT_GT(road->DistanceTo(p), 0.5f * road->width)
                        << road->object().path() << " runs through " << shape->object().path();
                }
            }
        }
        // Islands 6 and 7 have theirs on the island: the hill and the lighthouse.
        if (level.object().name != "Level 6" && level.object().name != "Level 7") {
            EXPECT_GT(shapes, 0) << "the landmark off the shore";
        }
    }

    // The length and width of the biggest car: any car can be drawn for any parking place.
    static glm::vec2 BiggestCarFootprint() {
        // x holds the width and y the length (the box's z). The maximum is taken for each
        // separately, so boxes of 2 x 4 and 1.8 x 5 give 2 x 5, a footprint that covers both cars.
        glm::vec2 biggest(0.0f);
        for (int id = 0; id < TQConfig::nMaxVehicle; ++id) {
            // An id without a template is passed over. Should none have a box, the result stays
            // zero, which the caller has to rule out before using it.
            auto t = TemplateStore::Load(fmt::format("Vehicle/Vehicle {}", id));
            if (!t) continue;
            for (const auto& c : t->root.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "BoxCollider") {
                    // Reads the sizes from the template data, so no car has to be created in the
                    // level under test.
                    biggest = glm::max(
                        biggest, glm::vec2(c["size"][0].get<float>(), c["size"][2].get<float>()));
                }
        }
        return biggest;
    }

    // Points over the ground plan of a shape: a grid over its box, the round ones cut to
    // the ellipse, so a thin road or a car's corner cannot pass between them.
    static std::vector<glm::vec2> Footprint(const MeshRenderer& shape) {
        // Every primitive other than a box or a plane is treated as round.
        const bool round = shape.primitive != Primitive::Box && shape.primitive != Primitive::Plane;
        std::vector<glm::vec2> points;
        constexpr int kSteps = 6;
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; j <= kSteps; ++j) {
                // Seven positions along each side, from -0.5 through 0 at index 3 to 0.5 at index
                // 6, so edges and corners are part of the 49 points.
                const glm::vec2 unit(float(i) / kSteps - 0.5f, float(j) / kSteps - 0.5f);
                // A corner lies 0.71 from the middle and is dropped; (0.5, 0) lies exactly on the
                // rim and stays. A round shape keeps 29 of the 49 points.
                if (round && glm::length(unit) > 0.5f) continue;
                const glm::vec4 p = shape.shapeToWorld() * glm::vec4(unit.x, 0.0f, unit.y, 1.0f);
                // From here on the second component of a ground point is world z, not height.
                points.emplace_back(p.x, p.z);
            }
        return points;
    }

    // Trees, huts, rocks and whatever else of the scenery has a collider stand clear of every
    // parked car, the biggest car at each place, and of every road, so no car is drawn
    // through them.
    static void ExpectCarsAndRoadsClearOfSolidScenery(const Level& level) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        const SceneObject* scenery = level.object().FindChild("Scenery");
        ASSERT_NE(scenery, nullptr);
        // A collider on a parent makes all the shapes below it solid. The walk stops before the
        // Scenery object, so a collider there would not turn every shape into an obstacle.
        auto solid = [&](const SceneObject* o) {
            for (; o && o != scenery; o = o->parent())
                if (o->GetComponent<Collider>()) return true;
            return false;
        };
        const glm::vec2 car = BiggestCarFootprint();
        // With a footprint of zero no point could lie inside a car, and the check on the parked
        // cars would pass without testing anything.
        ASSERT_GT(car.y, 0.0f);
        const auto roads = level.object().GetComponentsInChildren<Road>();
        int shapes = 0;
        for (MeshRenderer* shape : scenery->GetComponentsInChildren<MeshRenderer>()) {
            if (!solid(&shape->object())) continue;
            ++shapes;
            const std::vector<glm::vec2> footprint = Footprint(*shape);
            // One line per shape and car or road, at the first point in the way.
            for (const auto& parked : level.vehicleList()) {
                const glm::vec3 at = parked->transform().position();
                // Undoes the car's turn, so its footprint can be compared along its own axes. Take
                // a 2 x 5 car turned by 90 degrees and a tree point 2 units from it along world x:
                // in the car's frame that is 2 along its length, less than 2.5, so the tree is in
                // the way. Without the turn it would count as 2 across the width and seem clear.
                const glm::quat away = glm::inverse(parked->transform().rotation());
                for (const glm::vec2& p : footprint) {
                    const glm::vec3 local = away * (glm::vec3(p.x, 0.0f, p.y) - at);
                    // Being outside along one axis is enough to be clear, and a point exactly on
                    // the edge counts as clear too.
                    if (std::abs(local.x) >= 0.5f * car.x || std::abs(local.z) >= 0.5f * car.y)
                        continue;
                    // Records the failure without stopping, so one run lists every obstacle of the
                    // level. The break then leaves only this car's points.
                    ADD_FAILURE() << shape->object().path()
                                  << " is in the way of the car parked at " << at.x << ", " << at.z
                                  << " (at " << p.x << ", " << p.y << ")";
                    break;
                }
            }
            for (const Road* road : roads) {
                for (const glm::vec2& p : footprint) {
                    // Stricter than for the cars: a point exactly on the road's edge is already in
                    // the way.
                    if (road->DistanceTo(glm::vec3(p.x, 0.5f, p.y)) > 0.5f * road->width) continue;
                    ADD_FAILURE() << road->object().path() << " runs through "
                                  << shape->object().path() << " (at " << p.x << ", " << p.y << ")";
                    break;
                }
            }
        }
        EXPECT_GT(shapes, 0) << "the island's trees, huts and rocks";
    }
};

// A missing container counts as zero points, so callers can compare the number without a null
// check.
size_t SpawnPoints(const Level& level, const char* container) {
    const SceneObject* c = level.object().FindChild(container);
    return c ? c->childCount() : 0;
}

// Compares world poses. A quaternion and its negative are the same rotation, hence the absolute
// value of the dot product; 0.9999 allows a difference of about 1.6 degrees.
void ExpectAt(const Component& c, const SceneObject& point, const std::string& what) {
    EXPECT_LT(math::Distance(c.transform().position(), point.transform.position()), 1e-4f) << what;
    EXPECT_GT(std::abs(glm::dot(c.transform().rotation(), point.transform.rotation())), 0.9999f)
        << what;
}
}  // namespace

TEST_F(LevelTest, OpensWithPeopleAndCarsSpawnedATenthOfASecondApart) {
    Level* level = OpenLevel(3);
    ASSERT_NE(level, nullptr);
    // Zero point for the spawn times below. No frame may run between OpenLevel and this line, or
    // all the expected times would shift.
    const double opened = Time::time();
    EXPECT_EQ(GameManager::Inst()->curLv(), 3);
    EXPECT_EQ(level->object().name, "Level 3");

    Player* pc = GameManager::Inst()->Pc.get();
    ASSERT_NE(pc, nullptr) << "the player is placed in the level's first frame";
    ExpectAt(*pc, *level->object().FindChild("PcPos"), "player at PcPos");
    EXPECT_EQ(level->NpcCount(), 1) << "the first person comes in the same frame";

    SpawnAll();
    const size_t n = SpawnPoints(*level, "NpcPos");
    ASSERT_EQ(n, 4u);
    ASSERT_EQ(level->NpcCount(), 4);
    ASSERT_EQ(level->vehicleList().size(), n);

    // Each entry pairs the time of a copy with its template key, in the order the copies were
    // made.
    const auto people = Traced("copy", "key", "Npc");
    const auto cars = Traced("copy", "key", "Vehicle/");
    ASSERT_EQ(people.size(), n);
    ASSERT_EQ(cars.size(), n);
    // The slack is one and a half frames, 0.025 s. That is well below the step, so a spawn that
    // slipped into its neighbour's turn would still be noticed.
    const double step = 0.1, slack = 1.5 / 60.0;
    for (size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(people[i].first - opened, step * double(i), slack) << "person " << i;
        // Cars follow once all the people are there. With four points, the people come at 0 to 0.3
        // s and the cars at 0.4 to 0.7 s.
        EXPECT_NEAR(cars[i].first - opened, step * double(n + i), slack) << "car " << i;
    }

    std::vector<int> ids;
    for (size_t i = 0; i < n; ++i) {
        Npc* npc = level->npcList()[i].get();
        ExpectAt(*npc, *level->object().FindChild("NpcPos")->child(i), fmt::format("person {}", i));
        ASSERT_TRUE(npc->vehicle) << "person " << i;
        EXPECT_EQ(npc->vehicle.get(), level->vehicleList()[i].get());
        // Parked at its spawn point, or on the nearest land when the point lies over the water.
        const SceneObject& spot = *level->object().FindChild("VehiclePos")->child(i);
        float y = 0.0f;
        if (Physics::GroundBelow(spot.transform.position(), y, &npc->vehicle->object())) {
            ExpectAt(*npc->vehicle, spot, fmt::format("car {}", i));
        } else {
            // A moved car may stand anywhere within the search distance, so only the distance is
            // checked here and not the rotation.
            EXPECT_LE(
                math::Distance(npc->vehicle->transform().position(), spot.transform.position()),
                Vehicle::kLandSearch)
                << "car " << i;
        }
        EXPECT_TRUE(
            Physics::GroundBelow(npc->vehicle->transform().position(), y, &npc->vehicle->object()))
            << "car " << i << " stands on land";
        // Cuts the prefix off the key: "Vehicle/Vehicle 12" leaves "12", the car's id.
        ids.push_back(std::stoi(cars[i].second.substr(std::string("Vehicle/Vehicle ").size())));
    }
    // The ids come in rising order, and the set has n entries only if no id was drawn twice.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), n) << "every person has another car";
}

TEST_F(LevelTest, EveryHandMadeLevelIsSoundContent) {
    for (int lv = 1; lv <= TQConfig::MaxLv; ++lv) {
        SCOPED_TRACE(fmt::format("Level {}", lv));
        // Each level gets a fresh engine, so the log check at the end speaks of this level alone.
        // The cameras have to be put back before the level opens.
        ResetEngine();
        AddSceneCameras();
        Frame();
        Level* level = OpenLevel(lv);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->object().name, fmt::format("Level {}", lv));
        SpawnAll();
        const size_t n = SpawnPoints(*level, "NpcPos");
        EXPECT_GE(n, 3u);
        // Each person needs a different car, so a level cannot have more people than there are car
        // ids.
        EXPECT_LE(n, size_t(TQConfig::nMaxVehicle));
        EXPECT_EQ(SpawnPoints(*level, "VehiclePos"), n);
        EXPECT_EQ(level->NpcCount(), int(n));
        // Everyone stands on walkable ground, so touches can reach them.
        float y = 0;
        ASSERT_TRUE(Physics::GroundBelow(GameManager::Inst()->Pc->transform().position(), y));
        for (const auto& npc : level->npcList())
            EXPECT_TRUE(Physics::GroundBelow(npc->transform().position(), y)) << npc->object().name;
        ExpectOffshoreOutOfTheWay(*level);
        ExpectCarsAndRoadsClearOfSolidScenery(*level);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty log.
        EXPECT_TRUE(Log::Recent().empty()) << Log::Recent().front();
    }
}

TEST_F(LevelTest, PastTheLastLevelTheChoiceIsRandomAndNeverRepeats) {
    OpenLevel(TQConfig::MaxLv);
    GameManager* gm = GameManager::Inst();
    std::set<int> seen;
    int previous = gm->curLv();
    for (int i = 0; i < 60; ++i) {
        // Passing true raises the stored level; the Frame after it lets the change take place
        // before curLv is read.
        gm->OnLevelup(true);
        Frame();
        const int lv = gm->curLv();
        EXPECT_GE(lv, 1);
        EXPECT_LE(lv, TQConfig::MaxLv);
        EXPECT_NE(lv, previous) << "after " << i + 1 << " level-ups";
        EXPECT_EQ(gm->Level()->object().name, fmt::format("Level {}", lv));
        seen.insert(lv);
        previous = lv;
    }
    EXPECT_EQ(UserManager::Inst()->Level(), TQConfig::MaxLv + 60)
        << "the stored level keeps counting";
    // All levels have to turn up within the sixty draws, the last one included, although it cannot
    // be the first draw.
    EXPECT_EQ(seen.size(), size_t(TQConfig::MaxLv));
}

TEST_F(LevelTest, LevelUpIsSavedAndRetryKeepsTheStoredLevel) {
    OpenLevel(2);
    // Passing false is a retry: the same level opens again and the stored number stays.
    GameManager::Inst()->OnLevelup(false);
    Frame();
    EXPECT_EQ(UserManager::Inst()->Level(), 2);
    EXPECT_EQ(GameManager::Inst()->curLv(), 2);
    GameManager::Inst()->OnLevelup(true);
    Frame();
    EXPECT_EQ(UserManager::Inst()->Level(), 3);
    EXPECT_EQ(GameManager::Inst()->curLv(), 3);
    EXPECT_FALSE(UserManager::Inst()->isChanged) << "the raised level is saved at once";
}

TEST_F(LevelTest, StoredLevelBelowOneOpensTheFirstLevelWithALogLine) {
    // The engine is reset for each value, otherwise the line logged for 0 would still be there
    // when -3 expects exactly one.
    for (int stored : {0, -3}) {
        ResetEngine();
        AddSceneCameras();
        Frame();
        Level* level = OpenLevel(stored);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(GameManager::Inst()->curLv(), 1);
        ASSERT_EQ(Log::Recent().size(), 1u);
        EXPECT_NE(Log::Recent()[0].find(fmt::format("stored level {}", stored)), std::string::npos)
            << Log::Recent()[0];
    }
}

TEST_F(LevelTest, NextLevelRemovesEverythingOfTheOldOne) {
    Level* first = OpenLevel(1);
    SpawnAll();
    // A Ref tests false once its object is destroyed, so the old objects can still be asked about
    // after the level change. Raw pointers would dangle.
    std::vector<Ref<SceneObject>> old{&first->object(), &GameManager::Inst()->Pc->object()};
    for (const auto& npc : first->npcList()) old.emplace_back(&npc->object());
    for (const auto& car : first->vehicleList()) old.emplace_back(&car->object());
    // One person already interviewed and gone, its car driving off.
    first->npcList()[0]->OnLeave();
    Frame();

    GameManager::Inst()->OnLevelup(true);
    Frame();
    for (const auto& o : old) EXPECT_FALSE(o);
    ASSERT_NE(GameManager::Inst()->Level(), nullptr);
    EXPECT_EQ(GameManager::Inst()->Level()->object().name, "Level 2");
    EXPECT_TRUE(GameManager::Inst()->Pc);
    EXPECT_EQ(GameManager::Inst()->talkCnt, 0);
    EXPECT_FALSE(GameManager::Inst()->contactNpc);
}

TEST_F(LevelTest, ALevelChangeOrRespawnWhileSpawningEndsWithOnePersonAndCarPerPoint) {
    // The debug panel can change the level or respawn its people at any frame of the
    // spawning, also the frame in which the next person or car is due.
    struct Case {
        const char* what;
        void (*act)();
    };
    const Case cases[] = {
        {"level change", [] { GameManager::Inst()->OnLevelup(false); }},
        {"respawn", [] { GameManager::Inst()->Level()->OnReGenNpc(); }},
    };
    OpenLevel(3);
    for (const Case& c : cases) {
        // At 60 frames a second, 50 frames are 0.83 s. The four people and four cars of level 3
        // are due within 0.7 s, so the action falls on every frame of the spawning and on some
        // after it.
        for (int frames = 0; frames <= 50; ++frames) {
            SCOPED_TRACE(fmt::format("{} {} frames after the open", c.what, frames));
            // Starts each round with a newly opened level, so the spawning begins again and the
            // frame count has a known start.
            GameManager::Inst()->OnLevelup(false);
            Frame();
            Frames(frames);
            c.act();
            SpawnAll();
            const Level* level = GameManager::Inst()->Level();
            ASSERT_NE(level, nullptr);
            const size_t points = SpawnPoints(*level, "NpcPos");
            EXPECT_EQ(size_t(level->NpcCount()), points);
            EXPECT_EQ(level->vehicleList().size(), points);
            // The level's lists could look right while a leftover from the interrupted spawning
            // still stands in the scene, so the whole scene is counted as well.
            EXPECT_EQ(SceneManager::FindComponents<Npc>().size(), points);
            EXPECT_EQ(SceneManager::FindComponents<Vehicle>().size(), points);
            for (const auto& npc : level->npcList()) EXPECT_TRUE(npc && npc->vehicle);
        }
    }
}

TEST_F(LevelTest, RespawnReplacesPeopleAndCarsAtTheSamePoints) {
    Level* level = OpenLevel(1);
    SpawnAll();
    // A copy of the list, because the respawn changes the level's own one.
    std::vector<Ref<Npc>> before(level->npcList());
    // One person is hidden before the respawn, which makes the activeSelf check below meaningful:
    // the replacement has to be visible again.
    level->npcList()[1]->OnLeave();
    level->OnReGenNpc();
    SpawnAll();
    for (const auto& npc : before) EXPECT_FALSE(npc);
    ASSERT_EQ(level->NpcCount(), 3);
    ASSERT_EQ(level->vehicleList().size(), 3u);
    for (const auto& npc : level->npcList()) {
        EXPECT_TRUE(npc->object().activeSelf());
        EXPECT_TRUE(npc->vehicle);
    }
}

TEST_F(LevelTest, NpcCountKeepsPeopleWhoLeft) {
    Level* level = OpenLevel(1);
    SpawnAll();
    // The people are hidden but stay in the list, so the count remains a total for the level and
    // not the number still to meet.
    for (const auto& npc : level->npcList()) npc->OnLeave();
    Frame();
    EXPECT_EQ(level->NpcCount(), 3);
}

namespace {
// A level built in code with the given numbers of person and vehicle spawn points.
Level* OddLevel(int people, int carPoints) {
    SceneObject* root = SceneManager::Active().CreateObject("Odd Level");
    // The root stays inactive until its containers and points are complete, and Level is added
    // just before it is switched on. Activating earlier would let Level start on an unfinished
    // tree.
    root->SetActive(false);
    for (const char* name : {"NpcPos", "VehiclePos", "PcPos"})
        SceneManager::Active().CreateObject(name)->SetParent(root, false);
    auto addPoints = [&](const char* container, int n, float z) {
        for (int i = 0; i < n; ++i) {
            SceneObject* p = SceneManager::Active().CreateObject(fmt::format("Point {}", i));
            p->transform.setLocalPosition({float(i) * 3, 0, z});
            p->SetParent(root->FindChild(container), false);
        }
    };
    // Person i and car point i share the same x and lie 6 apart in z: person 2 stands at (6, 0, 0)
    // and its car point at (6, 0, 6).
    addPoints("NpcPos", people, 0);
    addPoints("VehiclePos", carPoints, 6);
    Level* level = root->AddComponent<Level>();
    root->SetActive(true);
    return level;
}
}  // namespace

TEST_F(LevelTest, MismatchedSpawnPointsGiveCarsToThePairedPeopleOnly) {
    struct Case {
        int people, carPoints;
    };
    // With 3 and 2, persons 0 and 1 get cars and person 2 has none. With 2 and 3 the third car
    // point stays empty. With 0 and 2 nobody comes, so no car does either.
    for (const Case& c : {Case{3, 2}, Case{2, 3}, Case{0, 2}}) {
        SCOPED_TRACE(fmt::format("{} people, {} car points", c.people, c.carPoints));
        ResetEngine();
        AddSceneCameras();
        Frame();
        Level* level = OddLevel(c.people, c.carPoints);
        Frame();
        SpawnAll();
        const int paired = std::min(c.people, c.carPoints);
        ASSERT_EQ(level->NpcCount(), c.people);
        EXPECT_EQ(level->vehicleList().size(), size_t(paired));
        for (int i = 0; i < c.people; ++i)
            EXPECT_EQ(bool(level->npcList()[size_t(i)]->vehicle), i < paired) << "person " << i;
        const std::string told = fmt::format("{} person spawn points but {} vehicle spawn points",
                                             c.people, c.carPoints);
        // Has to be fatal, since the next line reads front(), which needs at least one entry.
        ASSERT_FALSE(Log::Recent().empty());
        EXPECT_NE(Log::Recent().front().find(told), std::string::npos) << Log::Recent().front();
        // Whoever has no car goes on foot.
        for (const auto& npc : level->npcList()) npc->OnLeave();
        Frame();
        for (const auto& npc : level->npcList()) EXPECT_FALSE(npc->object().activeSelf());
    }
}

TEST_F(LevelTest, ChooseSetPicksDistinctEntriesInInputOrder) {
    std::vector<int> ids(14);
    for (int i = 0; i < 14; ++i) ids[size_t(i)] = i;
    struct Case {
        int numRequired;
        size_t size;
        int leadingZeros;
    };
    // Asking for 16 of 14 ids still returns 16 entries: two zeros first, then all 14 ids. Asking
    // for 0 returns an empty list.
    for (const Case& c : {Case{3, 3, 0}, Case{0, 0, 0}, Case{14, 14, 0}, Case{16, 16, 2}}) {
        for (int round = 0; round < 50; ++round) {
            const auto got = Level::ChooseSet(c.numRequired, ids);
            ASSERT_EQ(got.size(), c.size) << c.numRequired;
            for (int z = 0; z < c.leadingZeros; ++z) EXPECT_EQ(got[size_t(z)], 0);
            // The padding is cut off before the check for duplicates, because id 0 is a real entry
            // too and would otherwise seem to be drawn again.
            const std::vector<int> rest(got.begin() + c.leadingZeros, got.end());
            EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
            EXPECT_EQ(std::set<int>(rest.begin(), rest.end()).size(), rest.size());
        }
    }
    // Every id turns up in a pick of three.
    std::set<int> seen;
    // With even odds, one pick of three misses a given id 11 times in 14. Two hundred misses in a
    // row are practically impossible, so the test does not fail by chance.
    for (int round = 0; round < 200; ++round)
        for (int id : Level::ChooseSet(3, ids)) seen.insert(id);
    EXPECT_EQ(seen.size(), 14u);
}

TEST_F(LevelTest, CamerasAreFoundAndFollowThePlayer) {
    OpenLevel(1);
    GameManager* gm = GameManager::Inst();
    ASSERT_NE(gm->mainCam(), nullptr);
    EXPECT_EQ(gm->mainCam()->object().name, "Main Camera");
    ASSERT_NE(gm->blurCam(), nullptr);
    EXPECT_EQ(gm->blurCam()->object().name, "Blur Camera");
    ASSERT_NE(gm->uiCam(), nullptr);
    EXPECT_EQ(gm->uiCam()->object().name, "UI Camera");

    // Valid only until the level-up below, which replaces the player; the checks after it ask the
    // manager again.
    SceneObject* pc = &gm->Pc->object();
    ASSERT_NE(gm->interviewCam(), nullptr) << "the player carries its interview camera";
    EXPECT_EQ(gm->interviewCam()->object().parent(), pc);
    EXPECT_FALSE(gm->interviewCam()->enabled()) << "off until an interview";
    auto* follow = SceneManager::Find("Cameras/FollowCam")->GetComponent<FollowCamera>();
    EXPECT_EQ(follow->follow.get(), pc);
    EXPECT_EQ(follow->lookAt.get(), pc);

    // The next level's player takes the cameras over.
    gm->OnLevelup(true);
    Frame();
    EXPECT_EQ(follow->follow.get(), &gm->Pc->object());
    EXPECT_EQ(gm->interviewCam()->object().parent(), &gm->Pc->object());
}

TEST_F(LevelTest, FirstStartOpensTheLevelAndAsksForItsGuideAQuarterSecondLater) {
    OpenLevel(1);
    const double opened = Time::time();
    EXPECT_TRUE(Traced("destroy", "name").empty()) << "nothing to clear at the first start";
    // Two frames before the quarter second, at about 0.217 s, there must be no guide yet. The
    // three frames added next end at about 0.267 s, one frame past the due time.
    Advance(0.25 - 2.0 / 60.0);
    EXPECT_TRUE(Traced("copy", "key", "UI/Guide").empty());
    Advance(3.0 / 60.0);
    const auto guides = Traced("copy", "key", "UI/Guide");
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0].second, "UI/Guide 1");
    // The guide can only come on a frame, so it may be up to one frame off; the tiny extra absorbs
    // rounding.
    EXPECT_NEAR(guides[0].first - opened, 0.25, 1.0 / 60.0 + 1e-6);
}

TEST_F(LevelTest, LevelChangePutsTheConversationContentBackButNotTheScrollView) {
    OpenLevel(1);
    SceneObject* view = SceneManager::Find("Canvas/Popup/Scroll View");
    ASSERT_NE(view, nullptr);
    auto* viewRect = view->GetComponent<RectTransform>();
    RectTransform* content = view->GetComponent<ScrollView>()->content.get();
    ASSERT_NE(content, nullptr);
    // Copied by value before anything moves, as the reference for the comparison after the level
    // change.
    const glm::vec2 contentPos = content->anchoredPosition, contentSize = content->sizeDelta;
    const glm::vec2 viewPos = viewRect->anchoredPosition;
    // As after an interview, with the result window open.
    viewRect->anchoredPosition.y -= 250;
    content->anchoredPosition += glm::vec2(0, 900);
    content->sizeDelta += glm::vec2(0, 1200);

    // No Frame follows: the content has to be back in place when the call returns.
    GameManager::Inst()->OnLevelup(false);
    EXPECT_EQ(content->anchoredPosition, contentPos);
    EXPECT_EQ(content->sizeDelta, contentSize);
    EXPECT_EQ(viewRect->anchoredPosition.y, viewPos.y - 250) << "kept until the next collect";
}
