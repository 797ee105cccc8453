// Trigger contacts, ray casts against layers, and characters kept on the ground.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/assets/template_store.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"
#include "test_support/inline_template.h"

using namespace engine;

namespace {
// Records the contacts its object hears: "<own object> met <other collider's object>".
std::vector<std::string> g_contacts;

// Builds small scenes and checks three services of the physics world: contacts with triggers, ray
// casts, and characters moved over ground. A recorder component appends each contact its object
// hears to one shared list, so the list also shows the order of delivery; it is cleared before
// each test. Contacts arise only when a frame steps the world, whereas ray casts and character
// moves are called directly. The character tests add an island and a hero to the same fixture.
class ContactRecorder : public Component {
  public:
    // Optional. It runs after the contact is recorded, so the entry stays even if the callback
    // switches the other collider off.
    std::function<void(Collider&)> onContact;
    void StepContact(Collider& other) override {
        g_contacts.push_back(object().name + " met " + other.object().name);
        if (onContact) onContact(other);
    }
};

class PhysicsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list is global and outlives a test, so entries of the previous one must go.
        g_contacts.clear();
    }
    // The object belongs to the active scene; tests hold a plain pointer and do not free it.
    SceneObject* make(const std::string& name, glm::vec3 pos, int layer = 0) {
        SceneObject* o = SceneManager::Active().CreateObject(name);
        o->transform.setLocalPosition(pos);
        o->layer = layer;
        return o;
    }
    SphereCollider* sphere(SceneObject* o, float r, bool trigger) {
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = r;
        c->isTrigger = trigger;
        return c;
    }
    // The size is the full edge length around the object's position: a box of height 1 at y = -0.5
    // has its top at y = 0.
    BoxCollider* box(SceneObject* o, glm::vec3 size, bool trigger = false) {
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
};
}  // namespace

TEST_F(PhysicsTest, TriggerEnterFiresOnceOnBothObjectsAndAgainAfterSeparating) {
    SceneObject* player = make("Player", {0, 0, 0});
    sphere(player, 1.0f, true);
    player->AddComponent<ContactRecorder>();
    SceneObject* npc = make("Npc", {5, 0, 0});
    npc->AddComponent<CapsuleCollider>();
    npc->AddComponent<ContactRecorder>();
    // At a distance of 5 the two do not reach each other, so the list must still be empty.
    Frames(3);
    EXPECT_TRUE(g_contacts.empty());

    npc->transform.setLocalPosition({1.2f, 0, 0});
    Frames(5);
    // Five frames of overlap give one entry for each object: the contact is told when it starts,
    // not on each step.
    EXPECT_EQ(g_contacts, (std::vector<std::string>{"Player met Npc", "Npc met Player"}));
    // Counts touching pairs, so one pair is 1 although both objects heard of it.
    EXPECT_EQ(Physics::ContactCount(), 1u);

    npc->transform.setLocalPosition({5, 0, 0});
    // One frame apart is enough to end the pair, and leaving adds no entry. The next approach is a
    // new contact, which brings the list from 2 to 4.
    Frame();
    EXPECT_EQ(Physics::ContactCount(), 0u);
    npc->transform.setLocalPosition({1.2f, 0, 0});
    Frame();
    EXPECT_EQ(g_contacts.size(), 4u);
}

// Each case places two spheres of radius 1 only 0.5 apart, so they overlap and the silence can
// only come from the flags of the case.
TEST_F(PhysicsTest, PairsThatNeverMeet) {
    struct Case {
        const char* name;
        bool firstTrigger, secondTrigger;
        bool disableSecond, hideSecond, sameBody;
    };
    const Case cases[] = {
        {"two solids", false, false, false, false, false},
        {"disabled collider", true, false, true, false, false},
        {"inactive object", true, false, false, true, false},
        {"colliders under one rigid body", true, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Removes the objects of the previous case, which would otherwise stand in the same place
        // and touch the new ones.
        FrameLoop::ResetAll();
        g_contacts.clear();
        SceneObject* a = make("A", {0, 0, 0});
        sphere(a, 1, c.firstTrigger);
        a->AddComponent<ContactRecorder>();
        SceneObject* b = make("B", {0.5f, 0, 0});
        // The body sits on A and B becomes its child, so both colliders belong to one rigid body
        // and must not report each other. A stands at the origin, so B keeps its place under the
        // new parent.
        if (c.sameBody) {
            a->AddComponent<Rigidbody>();
            b->SetParent(a);
        }
        SphereCollider* second = sphere(b, 1, c.secondTrigger);
        b->AddComponent<ContactRecorder>();
        if (c.disableSecond) second->setEnabled(false);
        if (c.hideSecond) b->SetActive(false);
        Frames(2);
        EXPECT_TRUE(g_contacts.empty()) << c.name;
    }
}

TEST_F(PhysicsTest, EnablingAnOverlappingColliderIsAnEnter) {
    SceneObject* a = make("A", {0, 0, 0});
    sphere(a, 1, true);
    a->AddComponent<ContactRecorder>();
    SceneObject* b = make("B", {0.5f, 0, 0});
    SphereCollider* bc = sphere(b, 1, false);
    bc->setEnabled(false);
    Frame();
    EXPECT_TRUE(g_contacts.empty());
    // Nothing moves here; switching the collider on inside the trigger must count as a contact by
    // itself.
    bc->setEnabled(true);
    Frame();
    // Only A has a recorder, so each new contact adds one entry instead of two.
    EXPECT_EQ(g_contacts, (std::vector<std::string>{"A met B"}));
    bc->setEnabled(false);
    // This frame is needed between off and on, so that a step sees the collider disabled and ends
    // the pair; the second contact is then a new one.
    Frame();
    bc->setEnabled(true);
    Frame();
    EXPECT_EQ(g_contacts.size(), 2u);
}

TEST_F(PhysicsTest, ContactStepThatSwitchesTheOtherColliderOffEndsThePair) {
    // The player's contact step makes the person untouchable, as an interview's end does.
    SceneObject* player = make("Player", {0, 0, 0});
    sphere(player, 1, true);
    auto* rec = player->AddComponent<ContactRecorder>();
    SceneObject* npc = make("Npc", {1, 0, 0});
    auto* npcCollider = npc->AddComponent<CapsuleCollider>();
    npc->AddComponent<ContactRecorder>();
    rec->onContact = [](Collider& other) { other.setEnabled(false); };
    Frames(3);
    // The person has a recorder too, but the player hears the contact first and disables the
    // person's collider, so the second half of the pair is no longer delivered.
    EXPECT_EQ(g_contacts, (std::vector<std::string>{"Player met Npc"}));
    EXPECT_FALSE(npcCollider->enabled());
}

TEST_F(PhysicsTest, ContactReachesTheRigidBodyObjectOfAChildTrigger) {
    SceneObject* player = make("Player", {0, 0, 0});
    player->AddComponent<Rigidbody>();
    player->AddComponent<ContactRecorder>();
    // The trigger sits on the child, while the rigid body and the recorder are on the parent. The
    // entry therefore has to name the player, not the sensor.
    SceneObject* sensor = make("Sensor", {0, 0, 0});
    sensor->SetParent(player);
    sphere(sensor, 1, true);
    SceneObject* marker = make("TouchPoint", {0.5f, 0, 0});
    sphere(marker, 0.5f, true);
    Frame();
    EXPECT_EQ(g_contacts, (std::vector<std::string>{"Player met TouchPoint"}));
}

TEST_F(PhysicsTest, DestroyedColliderLeavesTheWorld) {
    SceneObject* a = make("A", {0, 0, 0});
    sphere(a, 1, true);
    Frame();
    EXPECT_EQ(Physics::ColliderCount(), 1u);
    Destroy(a);
    Frame();
    // The destroyed object must be out of the collider count after one frame, or later steps would
    // still work with it.
    EXPECT_EQ(Physics::ColliderCount(), 0u);
}

TEST_F(PhysicsTest, RaycastLayerMasksTriggersAndNearestHit) {
    // Seen from y = 10 downwards, the marker's top is at 3.5, the rock's at 1.5 and the ground's
    // at 0, which gives the distances 6.5, 8.5 and 10.
    SceneObject* ground = make("Ground", {0, -0.5f, 0}, 8);
    box(ground, {20, 1, 20});
    SceneObject* rock = make("Rock", {0, 1, 0}, 0);
    sphere(rock, 0.5f, false);
    SceneObject* marker = make("Marker", {0, 3, 0}, 8);
    sphere(marker, 0.5f, true);
    const Ray down({0, 10, 0}, {0, -1, 0});
    struct Case {
        const char* name;
        uint32_t mask;
        bool triggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // A mask has one bit for each layer: 256 is 1 << 8 and selects the ground and the marker. In
    // the last case the ray ends at y = 0.5, half a unit above the ground.
    const Case cases[] = {
        {"everything", Physics::kAllLayers, true, Physics::kUnlimited, "Marker", 6.5f},
        {"without triggers", Physics::kAllLayers, false, Physics::kUnlimited, "Rock", 8.5f},
        {"ground layer only", 256, true, Physics::kUnlimited, "Marker", 6.5f},
        {"ground layer, solid only", 256, false, Physics::kUnlimited, "Ground", 10.0f},
        {"default layer only", Physics::LayerMask(0), true, Physics::kUnlimited, "Rock", 8.5f},
        {"empty mask", 0, true, Physics::kUnlimited, nullptr, 0},
        {"too short", 256, false, 9.5f, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit = Physics::Raycast(down, c.maxDistance, c.mask, c.triggers);
        // A miss has no collider, so the loop goes on before anything reads through it.
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.name;
            EXPECT_FALSE(hit.collider) << c.name;
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        ASSERT_TRUE(hit.collider) << c.name;
        EXPECT_EQ(hit.collider->object().name, c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        // The hit point must agree with the distance measured along the ray.
        EXPECT_NEAR(glm::distance(hit.point, down.GetPoint(c.distance)), 0.0f, 1e-4f) << c.name;
    }
    // Disabled colliders are not hit.
    rock->GetComponent<SphereCollider>()->setEnabled(false);
    // The rock is the only object on layer 0, so with its collider off the ray has nothing left to
    // hit.
    EXPECT_EQ(Physics::Raycast(down, Physics::kUnlimited, Physics::LayerMask(0)).hit, false);
}

TEST_F(PhysicsTest, RaycastSeesObjectsMovedThisFrame) {
    SceneObject* target = make("Target", {0, 0, 50});
    sphere(target, 1, false);
    Frame();
    target->transform.setLocalPosition({0, 0, 10});
    // No frame runs between the move and the ray. The near side of the sphere is at 10 - 1 = 9; a
    // position kept from the last step would give 49.
    RaycastHit hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
}

TEST_F(PhysicsTest, CollidersReadFromATemplate) {
    const Template t = InlineTemplate("Body", R"({
        "name": "Body", "layer": 8, "pos": [0, 0, 0], "scale": [2, 2, 2],
        "components": [
            {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1]},
            {"type": "SphereCollider", "radius": 0.25, "isTrigger": true},
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8},
            {"type": "Rigidbody", "isKinematic": true}
        ]})");
    SceneObject* o = TemplateStore::Instantiate(t);
    ASSERT_NE(o, nullptr);
    auto* b = o->GetComponent<BoxCollider>();
    ASSERT_NE(b, nullptr);
    // The fields keep the local numbers of the template. The scale of 2 applies only when the
    // shapes are placed in the world, as the ray below shows.
    EXPECT_EQ(b->center, glm::vec3(0, 0.5f, 0));
    EXPECT_TRUE(o->GetComponent<SphereCollider>()->isTrigger);
    EXPECT_FLOAT_EQ(o->GetComponent<CapsuleCollider>()->height, 1.8f);
    EXPECT_TRUE(o->GetComponent<Rigidbody>()->isKinematic);
    // The rigid body is not a collider, so the four components count as three.
    EXPECT_EQ(Physics::ColliderCount(), 3u);
    // Scaled by 2: the box spans y 0..2 in the world.
    RaycastHit hit = Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), Physics::kUnlimited, 256, false);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, BadColliderFieldsAreReportedWithTheFile) {
    const Template t = InlineTemplate(
        "Bad", R"({"name": "Bad", "components": [{"type": "SphereCollider", "radius": -1}]})");
    SceneObject* o = TemplateStore::Instantiate(t);
    // A negative radius becomes 0 and the object is still created, so one bad field does not stop
    // the template from loading. The log line has to name both the file and the field.
    EXPECT_EQ(o->GetComponent<SphereCollider>()->radius, 0.0f);
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_NE(Log::Recent().back().find("Test/Bad.json"), std::string::npos)
        << Log::Recent().back();
    EXPECT_NE(Log::Recent().back().find("radius"), std::string::npos) << Log::Recent().back();
}

// ---- characters on the ground ----

class CharacterTest : public PhysicsTest {
  protected:
    // Both objects belong to the scene; the fixture only points at them, and a test may destroy
    // them.
    SceneObject* island = nullptr;
    SceneObject* hero = nullptr;
    void SetUp() override {
        PhysicsTest::SetUp();
        // An island 10 x 10 whose top is at y = 0, and sea beyond it.
        island = make("Island", {0, -0.5f, 0}, Physics::kWalkableLayer);
        // The walkable area runs from -5 to 5 on x and z.
        box(island, {10, 1, 10});
        hero = make("Hero", {0, 0, 0});
        auto* body = hero->AddComponent<CapsuleCollider>();
        body->radius = 0.4f;
        body->height = 1.8f;
        // Half the height of 1.8, so the capsule's lower end is at the object's position and the
        // feet stand on y = 0.
        body->center = {0, 0.9f, 0};
        // The new colliders enter the world before the first move asks for them.
        Frame();
    }
};

TEST_F(CharacterTest, MovesFreelyOnTheGround) {
    // The call moves the object itself and returns the part of the move that was applied, so both
    // are checked.
    const glm::vec3 applied = Physics::MoveCharacter(*hero, {1, 0, 2});
    EXPECT_NEAR(glm::distance(applied, glm::vec3(1, 0, 2)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hero->transform.position(), glm::vec3(1, 0, 2)), 0.0f, 1e-5f);
}

TEST_F(CharacterTest, NeverWalksIntoTheSea) {
    // The shore is at x = 5. A step of 0.5 would end at 5.4, and it is refused as a whole, not
    // shortened to the edge.
    hero->transform.setLocalPosition({4.9f, 0, 0});
    // Straight out to sea: refused.
    EXPECT_EQ(Physics::MoveCharacter(*hero, {0.5f, 0, 0}), glm::vec3(0));
    EXPECT_NEAR(hero->transform.position().x, 4.9f, 1e-5f);
    // At an angle: slides along the shore.
    const glm::vec3 applied = Physics::MoveCharacter(*hero, {0.5f, 0, 0.5f});
    // Only the x part leads off the island. It is dropped, and the z part is kept in full.
    EXPECT_NEAR(applied.x, 0.0f, 1e-5f);
    EXPECT_NEAR(applied.z, 0.5f, 1e-5f);
    // Running many steps towards the sea ends at the shore.
    for (int i = 0; i < 100; ++i) Physics::MoveCharacter(*hero, {0.1f, 0, 0});
    EXPECT_LE(hero->transform.position().x, 5.0f);
}

TEST_F(CharacterTest, SlidesAlongAShoreThatRunsAcrossBothAxes) {
    // The island turned 45 degrees: its shores run diagonally, so neither the x nor the z
    // part of a move into them stays on land.
    island->transform.setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    // The turned island must be taken over by a step before the hero moves on it.
    Frame();
    // About 7.07, half the diagonal of the 10 x 10 square.
    const float corner = 5.0f * std::sqrt(2.0f);  // the island's corner on +x
    // The shore between the +x and +z corners is the line x + z = 7.07. The hero's sum is 0.05
    // less, which puts him about 0.035 from the water.
    hero->transform.setLocalPosition(
        {corner / 2 - 0.025f, 0, corner / 2 - 0.025f});  // by the shore
    const glm::vec3 before = hero->transform.position();
    // Straight into the sea (along the shore's normal): refused.
    EXPECT_EQ(Physics::MoveCharacter(*hero, {0.3f, 0, 0.3f}), glm::vec3(0));
    // Into the sea at an angle: moves along the shore, and stays on land.
    const glm::vec3 applied = Physics::MoveCharacter(*hero, {0.4f, 0, 0.1f});
    // The part of (0.4, 0.1) that runs along the shore is about 0.21 long, so a slide has to cover
    // clearly more than 0.1.
    EXPECT_GT(glm::length(applied), 0.1f) << "runs along the shore, not in place";
    // The dot product with the shore's direction equals the length of the move only if the move
    // runs that way; a sideways or backward part would make it smaller.
    EXPECT_NEAR(glm::dot(applied, glm::normalize(glm::vec3(1, 0, -1))), glm::length(applied), 0.05f)
        << "along the shore";
    // Filled by the call but not used; only the answer whether there is ground matters.
    float y;
    EXPECT_TRUE(Physics::GroundBelow(hero->transform.position(), y)) << "still on the island";
    EXPECT_GT(glm::distance(hero->transform.position(), before), 0.1f);
}

// Head-on pushes, step by step as root motion makes them (0.1 m a frame), with what the
// character keeps between frames.
TEST_F(CharacterTest, HeadOnIntoAWallGoesRoundItByTheNearerCorner) {
    SceneObject* wall = make("Wall", {1.5f, 0.5f, 1.0f});
    box(wall, {1, 1, 4});  // x 1 .. 2, z -1 .. 3: the corner at z = -1 is the nearer one
    Frame();
    // Carries the chosen way round from one step to the next, so the same object has to be passed
    // each time. A fresh one in each step would lose the choice.
    CharacterSlide slide;
    float lastZ = 0.0f;
    bool wentBack = false;
    for (int i = 0; i < 40; ++i) {
        Physics::MoveCharacter(*hero, {0.1f, 0, 0}, &slide);
        const glm::vec3 at = hero->transform.position();
        // Clamping gives the point of the wall's outline nearest to the hero, who must stay his
        // radius of 0.4 away from it. At (0.6, 0) that point is (1, 0), at a distance of exactly
        // 0.4.
        const glm::vec2 nearest(std::clamp(at.x, 1.0f, 2.0f), std::clamp(at.z, -1.0f, 3.0f));
        EXPECT_GE(glm::distance(nearest, glm::vec2(at.x, at.z)), 0.4f - 1e-3f)
            << "into the wall at step " << i << ": " << at.x << ", " << at.z;
        // The nearer corner lies towards negative z, so z may only fall or stay. The small margin
        // ignores rounding.
        wentBack = wentBack || at.z > lastZ + 1e-4f;
        lastZ = at.z;
    }
    EXPECT_FALSE(wentBack) << "goes one way round, never sways back";
    EXPECT_GT(hero->transform.position().x, 2.0f) << "round the corner and on past the wall";
    // A side of 0 means that no way round is being held.
    EXPECT_EQ(slide.side, 0) << "forgotten once the way ahead is free";
}

TEST_F(CharacterTest, HeadOnIntoTheShoreRunsAlongItAndObeysASwungStick) {
    hero->transform.setLocalPosition({4.9f, 0, 0});
    CharacterSlide slide;
    // Ten steps of 0.1 make 1 m at most. The hero may turn either way along this straight shore,
    // so the checks use the size of z and not its sign.
    for (int i = 0; i < 10; ++i) Physics::MoveCharacter(*hero, {0.1f, 0, 0}, &slide);
    const glm::vec3 along = hero->transform.position();
    EXPECT_LE(along.x, 5.0f) << "still on the island";
    EXPECT_GT(std::abs(along.z), 0.8f) << "runs along the shore, not in place";
    // The stick swung round to the other way along the shore: the character follows it.
    const float back = along.z > 0 ? -1.0f : 1.0f;
    // Mostly back along the shore with some push out to sea, again 0.1 long: about 0.045 on x and
    // 0.089 on z. Five steps can take back about 0.45, of which at least 0.3 is required.
    const glm::vec3 swung = glm::normalize(glm::vec3(0.5f, 0, back)) * 0.1f;
    for (int i = 0; i < 5; ++i) Physics::MoveCharacter(*hero, swung, &slide);
    EXPECT_LT(std::abs(hero->transform.position().z), std::abs(along.z) - 0.3f);
    float y;
    EXPECT_TRUE(Physics::GroundBelow(hero->transform.position(), y));
}

TEST_F(CharacterTest, HeadOnIntoAPocketStaysPut) {
    // Walls ahead and on both sides, the side ones against the body: no way round.
    for (const auto& [pos, size] : {std::pair{glm::vec3(1.0f, 0.5f, 0), glm::vec3(0.6f, 1, 3)},
                                    {glm::vec3(0, 0.5f, 0.7f), glm::vec3(3, 1, 0.6f)},
                                    {glm::vec3(0, 0.5f, -0.7f), glm::vec3(3, 1, 0.6f)}}) {
        // The wall ahead starts at x = 0.7, and the side walls start at z = 0.4 and -0.4, exactly
        // the hero's radius from the middle.
        SceneObject* w = make("Pocket", pos);
        box(w, size);
    }
    Frame();
    CharacterSlide slide;
    for (int i = 0; i < 10; ++i) Physics::MoveCharacter(*hero, {0.1f, 0, 0}, &slide);
    // The wall's centre less half its thickness less the hero's radius: 1.0 - 0.3 - 0.4 = 0.3.
    EXPECT_NEAR(hero->transform.position().x, 1.0f - 0.3f - 0.4f, 1e-3f) << "up to the far wall";
    EXPECT_NEAR(hero->transform.position().z, 0.0f, 1e-3f) << "and no further";
}

TEST_F(CharacterTest, FeetFollowTheGround) {
    SceneObject* hill = make("Hill", {3, 0, 0}, Physics::kWalkableLayer);
    // The box is 0.5 high around y = 0 and covers x from 2 to 4, so a step from 1.5 to 2.5 ends on
    // top of it.
    box(hill, {2, 0.5f, 10});  // top at y = 0.25
    Frame();
    hero->transform.setLocalPosition({1.5f, 0, 0});
    Physics::MoveCharacter(*hero, {1, 0, 0});
    // The move itself has no y part; the height comes from the ground under the new position. A
    // solid box on the walkable layer is stepped onto here, not treated as a wall.
    EXPECT_NEAR(hero->transform.position().y, 0.25f, 1e-4f);
}

TEST_F(CharacterTest, KeptOutOfSolidsButNotTriggers) {
    SceneObject* rock = make("Rock", {2, 0.5f, 0});
    box(rock, {1, 1, 1});
    SceneObject* npc = make("Npc", {0, 0, 2});
    auto* cap = npc->AddComponent<CapsuleCollider>();
    cap->radius = 0.4f;
    cap->center = {0, 1, 0};
    SceneObject* marker = make("Marker", {-2, 0.5f, 0});
    sphere(marker, 0.5f, true);
    Frame();

    // Thirty steps would cover 3 m, well past the rock, so the hero is certain to be stopped by
    // it: its face is at 1.5, less his radius gives 1.1.
    for (int i = 0; i < 30; ++i) Physics::MoveCharacter(*hero, {0.1f, 0, 0});
    EXPECT_NEAR(hero->transform.position().x, 2 - 0.5f - 0.4f, 1e-3f) << "stops at the rock's face";

    // Back to the origin, so the next direction does not start from where the rock stopped him.
    hero->transform.setLocalPosition({0, 0, 0});
    for (int i = 0; i < 30; ++i) Physics::MoveCharacter(*hero, {0, 0, 0.1f});
    // Two capsules of radius 0.4 touch at 0.8 between their centres, so he stops at z = 1.2.
    EXPECT_NEAR(hero->transform.position().z, 2 - 0.8f, 1e-3f) << "stops at the person";

    hero->transform.setLocalPosition({0, 0, 0});
    // The move ends right in the middle of the marker, which only a collider that does not block
    // allows.
    Physics::MoveCharacter(*hero, {-2, 0, 0});
    EXPECT_NEAR(hero->transform.position().x, -2.0f, 1e-5f) << "walks through the marker";
}

TEST_F(CharacterTest, OffTheGroundNothingHoldsItBack) {
    Destroy(island);
    // The island's collider is gone only after this frame; until then its shore could still refuse
    // the move.
    Frame();
    // The hero starts with no ground under him, so the rule that keeps him on land does not apply
    // and the full 20 m are granted. Otherwise a character without ground could never move again.
    Physics::MoveCharacter(*hero, {20, 0, 0});
    EXPECT_NEAR(hero->transform.position().x, 20.0f, 1e-5f);
}
