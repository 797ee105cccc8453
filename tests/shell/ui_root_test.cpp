// The UI root and the level-change wipe on the real in-game scene: the layers, the wipe's
// timing, its end values and what it leaves in the trace.
#include <gtest/gtest.h>

#include "game/guide.h"
#include "game/player.h"
#include "platform/device/log.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/canvas.h"
#include "test_support/log_lines.h"
#include "ui_root_fixture.h"

using namespace engine;

class UiRootTest : public UiRootFixture {};

TEST_F(UiRootTest, FindsTheCanvasLayersAndStartsOpen) {
    StartGame();
    UiManager* ui = UiManager::Inst();
    ASSERT_NE(ui->tmCanvas(), nullptr);
    EXPECT_EQ(ui->tmCanvas()->name, "Canvas");
    EXPECT_EQ(ui->tmHud(), ui->tmCanvas()->FindChild("HUD"));
    EXPECT_EQ(ui->tmPopup(), ui->tmCanvas()->FindChild("Popup"));
    EXPECT_EQ(ui->tmJoystic(), ui->tmCanvas()->FindChild("Joystick"));
    ASSERT_NE(ui->tmHud(), nullptr);
    ASSERT_NE(ui->tmPopup(), nullptr);
    EXPECT_NE(ui->tmPopup()->FindChild("Scroll View/Viewport/Content/Conversation"), nullptr);
    EXPECT_NE(ui->tmHud()->FindChild("Like"), nullptr);
    EXPECT_NE(ui->tmHud()->FindChild("Likeable"), nullptr);
    EXPECT_EQ(ui->tmCanvas()->GetComponent<Canvas>()->referenceResolution, glm::vec2(1080, 1920));
    // The wipe is drawn over everything and never swallows a touch.
    EXPECT_EQ(ui->tmCanvas()->children().back()->name, "SceneTransition");
    EXPECT_FALSE(Wipe()->raycastTarget);
    EXPECT_FLOAT_EQ(WipeParam("Radius"), 1.0f);
}

TEST_F(UiRootTest, ClosingWipeChangesTheLevelUnderTheClosedScreenAndOpensAgain) {
    StartGame();
    if (Guide* first = Guide::Inst()) first->OnClose();  // the first level's guide
    Frame();
    const int level = UserManager::Inst()->Level();
    Trace::ClearCaptured();
    const double t0 = Time::time();
    UiManager::Inst()->OnScreenTransition(false);

    Advance(0.45);
    EXPECT_TRUE(Params().empty());  // nothing moves for half a second
    Advance(0.95);
    EXPECT_GT(WipeParam("Radius"), 0.0f);  // about one second of closing
    EXPECT_LT(WipeParam("Radius"), 0.2f);
    EXPECT_EQ(UserManager::Inst()->Level(), level);
    Advance(0.2);
    EXPECT_FLOAT_EQ(WipeParam("Radius"), 0.0f);
    EXPECT_EQ(UserManager::Inst()->Level(), level + 1);  // stored and the next level opened
    EXPECT_EQ(GameManager::Inst()->curLv(), level + 1);

    // The level's own guide request comes first; closed in between, the wipe opens it again.
    Advance(0.3);
    ASSERT_NE(Guide::Inst(), nullptr);
    Guide::Inst()->OnClose();
    Frame();
    ASSERT_EQ(Guide::Inst(), nullptr);
    Advance(0.7);
    EXPECT_NE(Guide::Inst(), nullptr);

    Advance(0.25);  // closed until the opening wipe starts, 1.5 s after the switch
    EXPECT_FLOAT_EQ(WipeParam("Radius"), 0.0f);
    Advance(1.3);
    EXPECT_FLOAT_EQ(WipeParam("Radius"), 1.0f);
    EXPECT_FLOAT_EQ(WipeParam("Center_X"), 0.5f);
    EXPECT_FLOAT_EQ(WipeParam("Center_Y"), 0.5f);

    // Only the start and the end of each wipe reach the trace.
    const auto p = Params();
    ASSERT_EQ(p.size(), 10u);
    const std::vector<std::pair<std::string, float>> ends = {
        {p[0].name, p[0].value}, {p[3].name, p[3].value}, {p[4].name, p[4].value},
        {p[7].name, p[7].value}, {p[8].name, p[8].value}, {p[9].name, p[9].value}};
    const std::vector<std::pair<std::string, float>> expected = {
        {"Radius", 1.0f}, {"Radius", 0.0f},   {"Radius", 0.0f},
        {"Radius", 1.0f}, {"Center_X", 0.5f}, {"Center_Y", 0.5f}};
    EXPECT_EQ(ends, expected);
    EXPECT_NEAR(p[0].t - t0, 0.5, 0.02);  // closing starts
    EXPECT_NEAR(p[3].t - t0, 1.5, 0.05);  // closed: the level changes
    EXPECT_NEAR(p[4].t - t0, 3.0, 0.05);  // opening starts
    EXPECT_NEAR(p[7].t - t0, 4.0, 0.05);  // open
}

TEST_F(UiRootTest, ALongFrameEndsTheWipeInOneStepWithTheExactEndValue) {
    StartGame();
    ScreenTransition* st = Transition();
    st->OnActivate(true);
    Advance(0.6);  // the opening started at radius 0
    ASSERT_LT(st->radius(), 0.2f);
    FrameLoop::Step(1.2f);
    EXPECT_GT(st->radius(), 1.0f);  // the stepped value overshoots ...
    Frame();
    EXPECT_FLOAT_EQ(WipeParam("Radius"), 1.0f);  // ... the written end does not

    st->OnActivate(false);
    Advance(0.6);
    FrameLoop::Step(1.2f);
    Frame();
    EXPECT_FLOAT_EQ(WipeParam("Radius"), 0.0f);
}

TEST_F(UiRootTest, WithoutAPlayerTheWipeCentresOnTheScreenAndSaysWhy) {
    StartGame();
    Destroy(&GameManager::Inst()->Pc->object());
    Frame();
    Trace::ClearCaptured();
    Transition()->OnActivate(false);
    Advance(0.6);
    EXPECT_FLOAT_EQ(WipeParam("Center_X"), 0.5f);
    EXPECT_FLOAT_EQ(WipeParam("Center_Y"), 0.5f);
    EXPECT_LT(WipeParam("Radius"), 1.0f);  // the wipe goes on
    EXPECT_THAT(Log::Recent(), testing::Contains(LineWith("ScreenTransition: no player")));
}
