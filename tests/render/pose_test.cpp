// Procedural poses from animation states, and people posed by their animator.
#include "platform/render/pose.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/assets/template_store.h"
#include "platform/render/character_renderer.h"
#include "platform/scene/scene_object.h"
#include "test_support/engine_fixture.h"

using namespace engine;

// Recognised names map to a reaction, a turn or a run, and a name with no rule of its own, such as
// "Dance", falls back to Idle, so a controller may use state names that have no pose yet.
// "Positive_0" and "Positive_6" agree because the number does not change the kind.
TEST(Pose, StateNamesPickTheirKind) {
    const std::pair<const char*, PoseKind> cases[] = {
        {"Idle", PoseKind::Idle},
        {"Run", PoseKind::Run},
        {"Positive_0", PoseKind::Happy},
        {"Positive_6", PoseKind::Happy},
        {"Smile", PoseKind::Happy},
        {"Negative_3", PoseKind::Unhappy},
        {"Sad", PoseKind::Unhappy},
        {"Left Turn", PoseKind::TurnLeft},
        {"Right Turn", PoseKind::TurnRight},
        {"Act", PoseKind::Act},
        {"Dance", PoseKind::Idle},
        {"", PoseKind::Idle},
    };
    for (auto [name, kind] : cases) EXPECT_EQ(PoseKindOf(name), kind) << name;
}

TEST(Pose, RunningBobsOnEveryStrideAndLoops) {
    float highest = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        Pose p = ComputePose(PoseKind::Run, t, 0.0);
        EXPECT_GE(p.bob, 0.0f);
        EXPECT_GT(p.lean, 0.0f) << "leans into the run";
        // The peak is kept because the checks above would also pass for a runner whose bob stayed
        // at zero.
        highest = std::max(highest, p.bob);
        // Arms swing against the legs.
        if (std::abs(p.legSwing) > 0.1f) {
            // A negative product means opposite signs. Swings of 0.1 or less are skipped, since
            // near the crossing either value may be zero.
            EXPECT_LT(p.legSwing * p.armSwing, 0.0f);
        }
    }
    EXPECT_GT(highest, 0.05f);
    // 0.3 and 1.3 are one whole cycle apart, so a looping time can be passed in without wrapping
    // it first.
    Pose a = ComputePose(PoseKind::Run, 0.3f, 0.0), b = ComputePose(PoseKind::Run, 1.3f, 0.0);
    EXPECT_NEAR(a.bob, b.bob, 1e-4f);
    EXPECT_NEAR(a.legSwing, b.legSwing, 1e-4f);
}

// Times 0 and 1 must both give the neutral pose, or a person would jump when a reaction begins or
// ends. The samples in between prove that the reaction moves at all.
TEST(Pose, ReactionsStartAndEndStanding) {
    for (PoseKind k : {PoseKind::Happy, PoseKind::Unhappy, PoseKind::TurnLeft, PoseKind::Act}) {
        for (float t : {0.0f, 1.0f}) {
            Pose p = ComputePose(k, t, 0.0);
            EXPECT_NEAR(p.bob, 0.0f, 1e-4f);
            EXPECT_NEAR(p.lean, 0.0f, 1e-4f);
            EXPECT_NEAR(p.armRaise, 0.0f, 1e-4f);
            EXPECT_NEAR(p.headYaw, 0.0f, 1e-4f);
        }
    }
    Pose hop = ComputePose(PoseKind::Happy, 0.25f, 0.0);
    EXPECT_GT(hop.bob, 0.15f);
    EXPECT_GT(hop.armRaise, 1.0f);
    Pose slump = ComputePose(PoseKind::Unhappy, 0.5f, 0.0);
    EXPECT_LT(slump.lean, 0.0f);
    EXPECT_GT(slump.headPitch, 0.0f);
}

// Negative side lean is left and positive is right, with equal size at the same moment.
TEST(Pose, TurnsLeanTowardsTheirSide) {
    Pose left = ComputePose(PoseKind::TurnLeft, 0.5f, 0.0);
    Pose right = ComputePose(PoseKind::TurnRight, 0.5f, 0.0);
    EXPECT_LT(left.sideLean, 0.0f);
    EXPECT_GT(right.sideLean, 0.0f);
    EXPECT_NEAR(left.sideLean, -right.sideLean, 1e-6f);
}

class PosedPerson : public EngineFixture {};

TEST_F(PosedPerson, FollowsTheAnimatorAboveItAndFallsBackToItsOwnState) {
    Template t{"Person", "person.json", nlohmann::json::parse(R"({"name": "Person",
        "components": [{"type": "Animator", "applyRootMotion": false, "controller": {"states": [
            {"name": "Idle", "loop": true}, {"name": "Run", "loop": true, "duration": 0.6}]}}],
        "children": [{"name": "Body", "components": [{"type": "CharacterRenderer", "state": "Sad"}]}]})")};
    SceneObject* root = TemplateStore::Instantiate(t);
    ASSERT_NE(root, nullptr);
    auto* body = root->FindChild("Body")->GetComponent<CharacterRenderer>();
    auto* animator = root->GetComponent<Animator>();
    animator->Play("Run");
    Advance(0.15f);
    // The expected pose uses the animator's own normalized time, so the test does not depend on
    // how Advance splits 0.15 s into frames. With a 0.6 s loop that is about a quarter of a
    // stride, where the legs are well apart.
    Pose expected = ComputePose(PoseKind::Run, animator->normalizedTime(), Time::time());
    Pose p = body->pose();
    EXPECT_FLOAT_EQ(p.legSwing, expected.legSwing) << "runs with the animator, not \"Sad\"";
    EXPECT_NE(p.legSwing, 0.0f);
    // The local pointer must not be used after this. Once the frame has run, the body poses from
    // its own "Sad" state and its own time.
    Destroy(animator);
    Frame();
    EXPECT_EQ(body->pose().headPitch,
              ComputePose(PoseKind::Unhappy, body->normalizedTime, Time::time()).headPitch);
}
