// The level guide in the in-game scene: opened once per level that has one, closed by the
// next touch in touch steering, left open by touches in joystick steering.
#include "game/guide.h"

#include <gtest/gtest.h>

#include "core/user_manager.h"
#include "game/player.h"
#include "platform/camera/camera.h"
#include "platform/device/log.h"
#include "platform/device/stored_settings.h"
#include "platform/device/trace.h"
#include "platform/input/pointer.h"
#include "shell/ui_root_fixture.h"
#include "world/input_manager.h"

using namespace engine;

class GuideTest : public UiRootFixture {
  protected:
    // A tap in the lower middle of the screen, on open ground in front of the player.
    void Tap() {
        const glm::vec2 at(540.0f, 600.0f);
        Pointers::Press(PointerDevice::Touch, at);
        Frame();
        Pointers::Release(PointerDevice::Touch, at);
        Frame();
    }
    static size_t GuidesOpen() { return SceneManager::FindComponents<Guide>().size(); }
};

TEST_F(GuideTest, TheFirstLevelOpensItsGuideInThePopupLayer) {
    StartGame();
    Guide* guide = Guide::Inst();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->object().name, "Guide 1");
    EXPECT_EQ(guide->object().parent(), UiManager::Inst()->tmPopup());
    EXPECT_EQ(GuidesOpen(), 1u);
}

TEST_F(GuideTest, ASecondRequestWhileAGuideIsOpenOpensNothing) {
    StartGame();
    ASSERT_NE(Guide::Inst(), nullptr);
    EXPECT_EQ(Guide::OnCreate(), nullptr);
    Frame();
    EXPECT_EQ(GuidesOpen(), 1u);
}

TEST_F(GuideTest, ALevelWithoutAGuideTemplateOpensNone) {
    StartGame();
    Guide::Inst()->OnClose();
    Frame();
    GameManager::Inst()->curLv(3);
    Log::ClearRecent();
    EXPECT_EQ(Guide::OnCreate(), nullptr);
    EXPECT_EQ(GuidesOpen(), 0u);
    EXPECT_TRUE(Log::Recent().empty())
        << "a level without a guide is normal: " << Log::Recent().front();
}

TEST_F(GuideTest, TheNextTouchClosesTheGuideAndStillSteersThePlayer) {
    StartGame();
    ASSERT_NE(Guide::Inst(), nullptr);
    Tap();
    EXPECT_EQ(GuidesOpen(), 0u);
    EXPECT_EQ(Guide::Inst(), nullptr);
    EXPECT_EQ(GameManager::Inst()->Pc->state(), Player::eState::Move) << "the same touch steers";
    // Closed for good: a later touch finds no guide, and a new request opens it again.
    Tap();
    ASSERT_NE(Guide::OnCreate(), nullptr);
    EXPECT_EQ(GuidesOpen(), 1u);
}

TEST_F(GuideTest, InJoystickSteeringATouchLeavesTheGuideOpen) {
    // Stored for the start's profile load, and set for a profile that is already loaded.
    StoredSettings::SetString("usr_useStick", "True");
    UserManager::Inst()->UseJoystick(true);
    StartGame();
    ASSERT_TRUE(UserManager::Inst()->UseJoystick());
    ASSERT_NE(Guide::Inst(), nullptr);
    Tap();
    EXPECT_EQ(GuidesOpen(), 1u);
}

TEST_F(GuideTest, ClosingSwitchesTheBlurOff) {
    StartGame();
    UiManager::Inst()->OnBlurCamActive(true);
    Tap();
    EXPECT_FALSE(GameManager::Inst()->blurCam()->enabled());
}

TEST_F(GuideTest, ALevelChangeThroughTheWipeOpensTheNextGuideOnce) {
    StartGame();
    Tap();
    ASSERT_EQ(GuidesOpen(), 0u);
    UiManager::Inst()->OnScreenTransition(false);
    Advance(4.0);
    ASSERT_EQ(GameManager::Inst()->curLv(), 2);
    ASSERT_EQ(GuidesOpen(), 1u);
    EXPECT_EQ(Guide::Inst()->object().name, "Guide 2");
    size_t copies = 0;
    for (const auto& e : Trace::Captured())
        if (e["e"] == "copy" && e["key"] == "UI/Guide 2") ++copies;
    EXPECT_EQ(copies, 1u) << "the request at the end of the wipe finds the guide open";
}
