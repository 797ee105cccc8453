// Procedural poses from animation states.
#include "platform/render/pose.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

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
        highest = std::max(highest, p.bob);
        // Arms swing against the legs.
        if (std::abs(p.legSwing) > 0.1f) {
            EXPECT_LT(p.legSwing * p.armSwing, 0.0f);
        }
    }
    EXPECT_GT(highest, 0.05f);
    Pose a = ComputePose(PoseKind::Run, 0.3f, 0.0), b = ComputePose(PoseKind::Run, 1.3f, 0.0);
    EXPECT_NEAR(a.bob, b.bob, 1e-4f);
    EXPECT_NEAR(a.legSwing, b.legSwing, 1e-4f);
}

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

TEST(Pose, TurnsLeanTowardsTheirSide) {
    Pose left = ComputePose(PoseKind::TurnLeft, 0.5f, 0.0);
    Pose right = ComputePose(PoseKind::TurnRight, 0.5f, 0.0);
    EXPECT_LT(left.sideLean, 0.0f);
    EXPECT_GT(right.sideLean, 0.0f);
    EXPECT_NEAR(left.sideLean, -right.sideLean, 1e-6f);
}
