// People: starting liking, the clamped liking, turning to face the player, reactions, and
// becoming untouchable and leaving.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/animation/animator.h"
#include "platform/character/character_customization.h"
#include "platform/device/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/character_renderer.h"
#include "platform/scene/math.h"
#include "world/world_fixture.h"

using namespace engine;

namespace {
class NpcTest : public WorldFixture {
  protected:
    // Makes a person without a level, so it has no car unless the test gives it one. By default it
    // stands at the origin and looks along +z.
    Npc* Person(glm::vec3 pos = {0, 0, 0}, float yaw = 0) {
        Npc* npc = Npc::OnCreate();
        npc->transform().setPosition(pos);
        npc->transform().setRotation(math::Yaw(yaw));
        return npc;
    }
    // A bare object with a position is enough to stand in for the player in LookPlayer.
    SceneObject* Target(glm::vec3 pos) {
        SceneObject* o = SceneManager::Active().CreateObject("Target");
        o->transform.setLocalPosition(pos);
        return o;
    }
};
}  // namespace

TEST_F(NpcTest, StartsWithALikingOfThreeToFive) {
    // The set proves that all three values occur; the check inside the loop alone would also pass
    // if every person started with 3.
    std::set<float> seen;
    for (int i = 0; i < 60; ++i) {
        const float liking = Person()->likeable();
        EXPECT_TRUE(liking == 3.0f || liking == 4.0f || liking == 5.0f) << liking;
        seen.insert(liking);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(NpcTest, LikingIsClampedToTheScale) {
    struct Case {
        float start, set, stored;
    };
    Npc* npc = Person();
    for (const Case& c : {Case{10, 11, 10}, Case{0, -2, 0}, Case{4, 7.5f, 7.5f}, Case{4, 4, 4}}) {
        // Sets a known start first, since the person begins with a random liking. The 7.5 case
        // shows that fractions are kept and only values beyond the ends, 0 and 10, are changed.
        npc->likeable(c.start);
        npc->likeable(c.set);
        EXPECT_EQ(npc->likeable(), c.stored) << "from " << c.start << " set " << c.set;
    }
}

TEST_F(NpcTest, TurnsTowardsTheSideTheTargetIsOnUntilItFacesIt) {
    struct Case {
        const char* what;
        glm::vec3 target;
        const char* state;
    };
    for (const Case& c :
         {Case{"left", {-3, 0, 1}, "Left Turn"}, Case{"right", {3, 0, -1}, "Right Turn"},
          Case{"nearly behind", {0.2f, 0, -4}, "Right Turn"}}) {
        SCOPED_TRACE(c.what);
        // Without this, the "Turned" trigger of the previous case would end the wait below before
        // its first frame.
        Trace::ClearCaptured();
        Npc* npc = Person();
        Frame();
        npc->LookPlayer(Target(c.target));
        const auto* ani = npc->object().GetComponent<Animator>();
        EXPECT_TRUE(ani->IsInState(c.state));
        int frames = 0;
        // The limit keeps a turn that does not end from hanging the test. At 4.5 degrees a frame,
        // 200 frames would be more than two full circles.
        while (Traced("trigger", "trigger", "Turned").empty() && frames < 200) {
            Frame();
            ++frames;
        }
        ASSERT_LT(frames, 200) << "the turn ends";
        // The facing has just swung past the target: within one frame's turn of it.
        const float angle =
            std::abs(math::YawOf(npc->transform().forward()) - math::YawOf(c.target));
        // Yaws wrap round: 350 and 10 differ by 340, but the real gap is 20. The limit is one and
        // a half frames' turn, 6.75 degrees.
        EXPECT_LT(std::min(angle, 360.0f - angle), 270.0f / 60.0f * 1.5f);
        Frames(2);
        EXPECT_TRUE(ani->IsInState("Idle"));
        Destroy(&npc->object());
        Frame();
    }
}

TEST_F(NpcTest, TargetStraightAheadEndsTheTurnAtOnce) {
    Npc* npc = Person();
    Frame();
    npc->LookPlayer(Target({0, 0, 5}));
    // Read without running a frame, so both the turn and its end must already have happened inside
    // LookPlayer. Straight ahead counts as a right turn.
    const auto anims = Traced("anim", "state", "Right Turn");
    const auto triggers = Traced("trigger", "trigger", "Turned");
    ASSERT_EQ(anims.size(), 1u);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(anims[0].first, triggers[0].first);
}

TEST_F(NpcTest, ReactionsComeFromTheirOwnRanges) {
    Npc* npc = Person();
    std::map<std::string, int> counts;
    for (int i = 0; i < 700; ++i) {
        npc->OnTalk(true);
        npc->OnTalk(false);
    }
    for (const auto& [t, state] : Traced("anim", "state")) ++counts[state];
    // 700 draws over seven reactions average 100 each, and over four 175 each. The lower limits
    // leave room for chance but still catch a reaction that is hardly drawn.
    for (int n = 0; n < 7; ++n) EXPECT_GT(counts[fmt::format("Positive_{}", n)], 60) << n;
    for (int n = 0; n < 4; ++n) EXPECT_GT(counts[fmt::format("Negative_{}", n)], 120) << n;
    // One past the end of each range. Looking up a state that was not played adds it with a count
    // of 0, so the sum is valid.
    EXPECT_EQ(counts["Positive_7"] + counts["Negative_4"], 0);
    EXPECT_TRUE(Log::Recent().empty());
}

TEST_F(NpcTest, AfterTheInterviewThePersonIsUntouchableThenLeavesInItsCar) {
    Npc* npc = Person();
    Vehicle* car = Vehicle::OnCreate(5);
    car->transform().setPosition({2, 0, 0});
    // The car is assigned by hand, as no level is there to pair them.
    npc->vehicle = car;
    npc->OnEnd_Interview();
    EXPECT_TRUE(npc->object().GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(npc->object().GetComponent<Collider>()->enabled());
    EXPECT_TRUE(npc->object().activeSelf()) << "still visible until it leaves";

    npc->OnLeave();
    EXPECT_FALSE(npc->object().activeSelf());
    Advance(1.0);
    EXPECT_GT(math::Distance(car->transform().position(), {2, 0, 0}), 1.0f);
}

TEST_F(NpcTest, EachPersonGetsARandomLookOfEitherPreset) {
    std::map<std::string, int> presets;
    std::set<std::vector<float>> looks;
    for (int i = 0; i < 110; ++i) {
        Npc* npc = Person();
        auto* kit = npc->object().GetComponent<CharacterCustomization>();
        ASSERT_NE(kit, nullptr);
        ++presets[kit->presetName()];
        const CharacterLook& drawn = npc->object().GetComponent<CharacterRenderer>()->look;
        looks.insert({drawn.top.r, drawn.top.g, drawn.hair.r, drawn.skin.r, drawn.height});
    }
    EXPECT_EQ(presets.size(), 2u);
    // 110 people times 5/11 gives 50. The spread is about 5, so a margin of 18 is rarely exceeded
    // by chance.
    EXPECT_NEAR(presets["Male"], 50, 18) << "5 in 11 people are men";
    EXPECT_GT(looks.size(), 20u) << "the renderer draws the drawn look";
}
