// Backends: coordinate conversion, real-time clamping and the headless loop.
#include "platform/device/backend.h"

#include <gtest/gtest.h>

#include "platform/device/screen.h"
#include "test_support/engine_fixture.h"

using namespace engine;

// Checks how window and touch points become bottom-left screen pixels, how real frame time is
// limited, and what the headless and screenshot backends do once created. Window points are taken
// at pixel centres: (0 + 0.5) * 2 gives x 1, and 1920 - 0.5 * 2 gives y 1919. Touch points are
// fractions of the drawable with no half-pixel shift, so only y is flipped. Creating a headless
// backend also sets the size that the global Screen reports.
TEST(Coordinates, WindowEventsBecomeBottomLeftPixels) {
    // A 540 x 960 window with a 2x high-DPI drawable.
    glm::vec2 topLeft = WindowToScreen({0, 0}, {540, 960}, {1080, 1920});
    glm::vec2 bottomRight = WindowToScreen({539, 959}, {540, 960}, {1080, 1920});
    EXPECT_FLOAT_EQ(topLeft.x, 1.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 1919.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 1079.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, 1.0f);
    glm::vec2 same = WindowToScreen({10, 20}, {540, 960}, {540, 960});
    EXPECT_FLOAT_EQ(same.x, 10.5f);
    EXPECT_FLOAT_EQ(same.y, 939.5f);
    glm::vec2 touch = TouchToScreen({0.25f, 0.0f}, {1080, 1920});
    EXPECT_FLOAT_EQ(touch.x, 270.0f);
    EXPECT_FLOAT_EQ(touch.y, 1920.0f);
    EXPECT_FLOAT_EQ(TouchToScreen({1.0f, 1.0f}, {1080, 1920}).y, 0.0f);
}

TEST(RealTime, DeltasAreClamped) {
    EXPECT_FLOAT_EQ(ClampRealDelta(0.016), 0.016f);
    EXPECT_FLOAT_EQ(ClampRealDelta(-0.5), 0.0f);
    EXPECT_FLOAT_EQ(ClampRealDelta(12.0), kMaxRealDelta);
}

class HeadlessRun : public EngineFixture {};

TEST_F(HeadlessRun, FixedStepAndPortraitScreen) {
    auto b = CreateHeadlessBackend({});
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(b->renderer(), nullptr);
    // The first frame is number 0 and adds no time, so 61 runs end at frame 60 with 60 steps of
    // 1/60 s, which is 1.0.
    for (int i = 0; i < 61; ++i) ASSERT_TRUE(b->RunFrame());
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);

    BackendOptions small;
    small.width = 300;
    small.height = 200;
    small.fixedStep = 0.1f;
    auto b2 = CreateHeadlessBackend(small);
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_FLOAT_EQ(b2->NextDelta(), 0.1f);
}

TEST(ScreenshotBackend, NeedsAFileName) {
    std::string error;
    BackendOptions o;
    EXPECT_EQ(CreateScreenshotBackend(o, error), nullptr);
    EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
}
