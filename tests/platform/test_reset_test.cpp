/*
 * Dirties the engine's global state through its public calls, then checks that one reset brings
 * the starting values back. The random draws have no fixed expected values, so the test resets
 * once first and records a baseline to compare with. The second reset must then undo everything
 * done in between.
 */
#include "platform/device/test_reset.h"

#include <gtest/gtest.h>

#include "platform/device/log.h"
#include "platform/device/platform_info.h"
#include "platform/device/random.h"
#include "platform/device/screen.h"
#include "platform/device/stored_settings.h"
#include "platform/device/trace.h"
#include "platform/device/vibration.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {

using TestResetTest = EngineFixture;

// What a fresh process draws first.
std::vector<int> FirstDraws() {
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(Random::Range(0, 1000));
    return draws;
}

TEST_F(TestResetTest, PutsEverySubsystemBackAsAFreshProcessHasIt) {
    TestReset::All();
    // Drawn right after a reset, since draws made earlier in the process would otherwise shift the
    // sequence.
    const std::vector<int> fresh = FirstDraws();

    SceneManager::Active().CreateObject("Left over");
    FrameLoop::Step(kStep);
    FrameLoop::Step(kStep);
    PlatformInfo::SetKind(PlatformKind::IOS);
    PlatformInfo::SetTargetFrameRate(30);
    Screen::SetSize(640, 480);
    Screen::SetSafeInsets({1, 2, 3, 4});
    StoredSettings::SetPath(dataHome() / "elsewhere.json");
    StoredSettings::SetInt("usr_level", 4);
    Vibration::Vibrate(10, 50);
    Random::OverrideRange([](int, int) { return 7; });
    Log::Error("a line left over");
    Trace::Event("left_over");

    TestReset::All();
    EXPECT_EQ(SceneManager::Find("Left over"), nullptr);
    EXPECT_EQ(Time::time(), 0.0);
    EXPECT_EQ(PlatformInfo::Kind(), PlatformKind::Desktop);
    EXPECT_EQ(PlatformInfo::TargetFrameRate(), -1);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::safeInsets(), ScreenInsets{});
    // Only inequality is checked: whatever the default path is, the override must be gone.
    EXPECT_NE(StoredSettings::Path(), dataHome() / "elsewhere.json");
    EXPECT_FALSE(StoredSettings::Dirty());
    EXPECT_EQ(Vibration::Count(), 0);
    // With the override still in place this would be four 7s; with only the override removed, the
    // sequence would carry on instead of restarting.
    EXPECT_EQ(FirstDraws(), fresh) << "the generator starts over without its override";
    EXPECT_TRUE(Log::Recent().empty());
    EXPECT_TRUE(Trace::Captured().empty());
}

}  // namespace
