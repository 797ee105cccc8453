// The level guide in the in-game scene: opened once per level that has one, closed by the
// tap on it or the next touch in touch steering, by the first stick drag in stick steering.
#include "game/guide.h"

#include <gtest/gtest.h>

#include "core/user_manager.h"
#include "game/player.h"
#include "platform/camera/camera.h"
#include "platform/device/log.h"
#include "platform/device/stored_settings.h"
#include "platform/device/trace.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/input/pointer.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "shell/ui_root_fixture.h"
#include "world/input_manager.h"

using namespace engine;

// Starts the in-game scene and follows a level's guide from opening to closing, by tap, by stick
// drag or by a change of level. Guide::Inst() is null when none is open, while GuidesOpen counts
// the components in the scene, so together they reveal a leftover or a second copy. The steering
// mode is read from the stored settings as the game starts, so a stick test stores it before
// StartGame.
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
    // The card holds a picture for either way of steering, and just the one that fits the player
    // is active.
    EXPECT_TRUE(guide->object().FindChild("Card/Picture/Tap Ring")->activeSelf());
    EXPECT_FALSE(guide->object().FindChild("Card/Picture/Stick")->activeSelf())
        << "a tap player sees a tap, not a stick";
}

TEST_F(GuideTest, ASecondRequestWhileAGuideIsOpenOpensNothing) {
    StartGame();
    ASSERT_NE(Guide::Inst(), nullptr);
    // The refused request returns null and not the guide that is already open.
    EXPECT_EQ(Guide::OnCreate(), nullptr);
    Frame();
    EXPECT_EQ(GuidesOpen(), 1u);
}

TEST_F(GuideTest, ALevelWithoutAGuideTemplateOpensNone) {
    StartGame();
    Guide::Inst()->OnClose();
    // Lets the closed guide leave the scene before guides are counted again.
    Frame();
    // Changes the level number alone and opens no level; OnCreate picks its template by that
    // number.
    GameManager::Inst()->curLv(3);
    Log::ClearRecent();
    EXPECT_EQ(Guide::OnCreate(), nullptr);
    EXPECT_EQ(GuidesOpen(), 0u);
    EXPECT_TRUE(Log::Recent().empty())
        << "a level without a guide is normal: " << Log::Recent().front();
}

TEST_F(GuideTest, ATapOnTheGuideClosesItAndWalksNobody) {
    StartGame();
    ASSERT_NE(Guide::Inst(), nullptr);
    Tap();
    EXPECT_EQ(GuidesOpen(), 0u);
    EXPECT_EQ(Guide::Inst(), nullptr);
    EXPECT_EQ(GameManager::Inst()->Pc->state(), Player::eState::Idle) << "the guide took the tap";
    // Closed for good: the next touch walks, and a new request opens it again.
    Tap();
    EXPECT_EQ(GameManager::Inst()->Pc->state(), Player::eState::Move);
    // Null came back while a guide was open; after closing, the same request succeeds.
    ASSERT_NE(Guide::OnCreate(), nullptr);
    EXPECT_EQ(GuidesOpen(), 1u);
}

TEST_F(GuideTest, InStickSteeringTheFirstDragClosesAGuideThatSaysSo) {
    StoredSettings::SetString("usr_useStick", "True");  // read by the start's profile load
    StartGame();
    ASSERT_TRUE(UserManager::Inst()->UseJoystick());
    Guide* guide = Guide::Inst();
    ASSERT_NE(guide, nullptr);
    for (const char* label : {"Card/Text", "Card/Hint"}) {
        const std::string text = guide->object().FindChild(label)->GetComponent<Label>()->text();
        // The search is case-sensitive: it looks for "stick" inside a sentence and for "Tap" with
        // its capital.
        EXPECT_NE(text.find("stick"), std::string::npos) << label << ": " << text;
        EXPECT_EQ(text.find("Tap"), std::string::npos) << label << ": " << text;
    }
    EXPECT_TRUE(guide->object().FindChild("Card/Picture/Stick")->activeSelf());
    EXPECT_FALSE(guide->object().FindChild("Card/Picture/Tap Ring")->activeSelf())
        << "a stick player sees the stick dragged, not a tap";
    // A thumb on the stick's area, dragged up.
    OnScreenJoystick* stick = GameManager::Inst()->joystick();
    ASSERT_NE(stick, nullptr);
    const glm::vec2 at = stick->object().GetComponent<RectTransform>()->screenRect().center();
    Pointers::Press(PointerDevice::Touch, at);
    Frame();
    // 80 pixels upwards from the centre turns the resting thumb into a drag, which is what has to
    // close the guide.
    Pointers::Move(PointerDevice::Touch, at + glm::vec2(0, 80));
    Frame();
    Frame();
    // Checked with the finger still down, so it is the drag and not the release that closed the
    // guide and set the player moving.
    EXPECT_EQ(GuidesOpen(), 0u);
    EXPECT_EQ(GameManager::Inst()->Pc->state(), Player::eState::Move) << "the drag also steers";
    Pointers::Release(PointerDevice::Touch, at);
    Frame();
}

TEST_F(GuideTest, NoGuideOutlivesItsLevel) {
    StoredSettings::SetString("usr_useStick", "True");  // no tap reaches a stick player's guide
    StartGame();
    ASSERT_NE(Guide::Inst(), nullptr);
    GameManager::Inst()->OnLevelup(true);
    Frame();
    EXPECT_EQ(GuidesOpen(), 0u) << "the next level opens without the last one's guide";
    // The new level's guide does not open at once: one frame after the level-up there is none, and
    // within this half second there is one.
    Advance(0.5);
    ASSERT_EQ(GuidesOpen(), 1u);
    EXPECT_EQ(Guide::Inst()->object().name, "Guide 2") << "the new level's own";
}

TEST_F(GuideTest, ClosingSwitchesTheBlurOff) {
    StartGame();
    // Switched on by hand, so that closing the guide has a blur to switch off.
    UiManager::Inst()->OnBlurCamActive(true);
    Tap();
    EXPECT_FALSE(GameManager::Inst()->blurCam()->enabled());
}

TEST_F(GuideTest, ALevelChangeThroughTheWipeOpensTheNextGuideOnce) {
    StartGame();
    // Closes level 1's guide, so that one found after the wipe must be new.
    Tap();
    ASSERT_EQ(GuidesOpen(), 0u);
    UiManager::Inst()->OnScreenTransition(false);
    // Long enough for the whole wipe, including the request for a guide that is made at its end.
    Advance(4.0);
    ASSERT_EQ(GameManager::Inst()->curLv(), 2);
    ASSERT_EQ(GuidesOpen(), 1u);
    EXPECT_EQ(Guide::Inst()->object().name, "Guide 2");
    // GuidesOpen sees only what is left at the end. The trace keeps a copy event for each guide
    // made, so one that was copied twice and dropped once would still count as two.
    size_t copies = 0;
    for (const auto& e : Trace::Captured())
        if (e["e"] == "copy" && e["key"] == "UI/Guide 2") ++copies;
    EXPECT_EQ(copies, 1u) << "the request at the end of the wipe finds the guide open";
}
