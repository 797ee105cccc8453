// The debug panel over a real level: each control tapped on screen, and what it changes.
#include "game/cheat.h"

#include <gtest/gtest.h>

#include <string>

#include "core/user_manager.h"
#include "data/csv_manager.h"
#include "game/npc_like.h"
#include "platform/assets/template_store.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/orbit_camera.h"
#include "platform/device/log.h"
#include "platform/device/screen.h"
#include "platform/device/stored_settings.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/input/pointer.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "shell/ui_root_fixture.h"
#include "test_support/log_lines.h"
#include "world/input_manager.h"
#include "world/world_fixture.h"

using namespace engine;

// Opens a copy of the debug panel over a level, works its controls by touch, and reads the effect
// from the managers, the stored settings, the log and the scene. A test opens the level first and
// then calls OpenPanel, which sets the panel_ that Control and TapOn search below. Some taps
// replace the level or its people, so a test that asks whether an old object is gone holds it in a
// Ref. The last test repeats the main steps on the panel that the in-game scene itself contains.
class CheatTest : public WorldFixture {
  protected:
    // The panel on a canvas of its own, its controls found in its first frame. `shown`
    // switches "Button (showCheat)" on in the template's copy before that frame.
    Cheat* OpenPanel(bool shown = true) {
        SceneObject* canvas = SceneManager::Active().CreateObject("Cheat Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        SceneObject* copy = TemplateStore::Copy("UI/Cheat", canvas);
        EXPECT_NE(copy, nullptr);
        panel_ = copy;
        if (shown) Control<Toggle>("Button (showCheat)")->SetIsOnWithoutNotify(true);
        Frame();
        return copy->GetComponent<Cheat>();
    }

    template <class T>
    T* Control(const char* path) const {
        SceneObject* o = panel_->FindChild(path);
        // EXPECT, because gtest's ASSERT returns without a value and cannot stand in a function
        // that returns a pointer. A wrong path is therefore recorded as a failure and gives null.
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }

    // A finger tap in the middle of a control, as a player would make it.
    void TapOn(const char* path) {
        SceneObject* o = panel_->FindChild(path);
        ASSERT_NE(o, nullptr) << path;
        // An ASSERT here leaves only TapOn; the calling test is marked as failed but runs on.
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
        const glm::vec2 at = o->GetComponent<RectTransform>()->screenRect().center();
        // Press and release each get a frame of their own, so the control sees the finger go down
        // and then up. The frame that handles the release has run by the time TapOn returns.
        Pointers::Press(PointerDevice::Touch, at);
        Frame();
        Pointers::Release(PointerDevice::Touch, at);
        Frame();
    }

    // Puts the text straight into the field, without key events; the tests then tap the goLv
    // button to act on it.
    void TypeLevel(const std::string& text) {
        Control<InputField>("Btn/InputField (level)")->setText(text);
    }

    // The default of -1 is no level number, so it tells "never saved" from any level that was.
    int StoredLevel() const { return StoredSettings::GetInt("usr_level", -1); }

    SceneObject* panel_ = nullptr;
};

TEST_F(CheatTest, GoToLevelStoresAndOpensTheTypedLevel) {
    OpenLevel(5);
    OpenPanel();
    TypeLevel("3");
    TapOn("Btn/Button (goLv)");
    // The jump has to agree in three places: the profile in memory, its stored copy, and the level
    // that is actually open.
    EXPECT_EQ(UserManager::Inst()->Level(), 3);
    EXPECT_EQ(StoredLevel(), 3);
    EXPECT_EQ(GameManager::Inst()->curLv(), 3);
    ASSERT_NE(GameManager::Inst()->Level(), nullptr);
    EXPECT_EQ(GameManager::Inst()->Level()->object().name, "Level 3");
}

TEST_F(CheatTest, GoToLevelIgnoresTextThatIsNoLevelNumber) {
    OpenLevel(2);
    OpenPanel();
    const Level* before = GameManager::Inst()->Level();
    // "3x" and "2.5" would pass as 3 and 2 if reading stopped at the first bad character. "0" and
    // "-4" are whole numbers but below the first level, and "99999999999" does not fit a 32-bit
    // int.
    for (const char* text : {"", "abc", "3x", "2.5", "0", "-4", "99999999999"}) {
        SCOPED_TRACE(text);
        TypeLevel(text);
        TapOn("Btn/Button (goLv)");
        EXPECT_EQ(UserManager::Inst()->Level(), 2);
        // Compares the object and not just its number, so opening level 2 afresh would be noticed
        // as well.
        EXPECT_EQ(GameManager::Inst()->Level(), before);
    }
    EXPECT_EQ(StoredLevel(), -1) << "nothing was saved";
}

TEST_F(CheatTest, LikeButtonsChangeTheLikingOfThePersonInContactWithinZeroToTen) {
    Level* level = OpenLevel(1);
    OpenPanel();
    SpawnAll();
    Npc* npc = level->npcList().front().get();
    // Set by hand in place of walking the player up to someone; the like buttons act on this
    // person.
    GameManager::Inst()->contactNpc = npc;
    npc->likeable(4.0f);
    TapOn("Btn/Button (LikeUp)");
    EXPECT_FLOAT_EQ(npc->likeable(), 5.0f);
    // From 5, the fifth tap reaches 10 and the other six must leave it there.
    for (int i = 0; i < 11; ++i) TapOn("Btn/Button (LikeUp)");
    EXPECT_FLOAT_EQ(npc->likeable(), 10.0f);
    // A full step down would give -0.5, so the result has to stop at 0.
    npc->likeable(0.5f);
    TapOn("Btn/Button (LikeDown)");
    EXPECT_FLOAT_EQ(npc->likeable(), 0.0f);
}

TEST_F(CheatTest, LikeButtonsDoNothingWithoutAPersonInContact) {
    Level* level = OpenLevel(1);
    OpenPanel();
    SpawnAll();
    // Every person's liking is noted, so a tap that fell back on somebody else in the level would
    // show.
    std::vector<float> before;
    for (const auto& npc : level->npcList()) before.push_back(npc->likeable());
    TapOn("Btn/Button (LikeUp)");
    TapOn("Btn/Button (LikeDown)");
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ(level->npcList()[i]->likeable(), before[i]);
}

TEST_F(CheatTest, RespawnReplacesThePeopleOfTheLevel) {
    Level* level = OpenLevel(2);
    OpenPanel();
    SpawnAll();
    // A copy of the list, since the level's own is refilled by the respawn. Its Refs turn false
    // once their people are destroyed, which the loop below relies on.
    std::vector<Ref<Npc>> old = level->npcList();
    ASSERT_FALSE(old.empty());
    TapOn("Btn/Button (regenNpc)");
    SpawnAll();
    EXPECT_EQ(level->npcList().size(), old.size());
    for (const auto& npc : old) EXPECT_FALSE(npc) << "the old people are gone";
    for (const auto& npc : level->npcList()) EXPECT_TRUE(npc);
}

TEST_F(CheatTest, SteeringTogglesStartFromTheProfileAndSwitchTheModeOnce) {
    OpenLevel(1);
    OpenPanel();
    Toggle* stick = Control<Toggle>("Btn/Toggle Group (control)/Toggle (UseJoystick)");
    Toggle* touch = Control<Toggle>("Btn/Toggle Group (control)/Toggle (UseTouch)");
    EXPECT_FALSE(stick->isOn());
    EXPECT_TRUE(touch->isOn());
    // The default "none" is neither "True" nor "False", so it shows that the key was never
    // written.
    EXPECT_EQ(StoredSettings::GetString("usr_useStick", "none"), "none")
        << "starting saves nothing";

    TapOn("Btn/Toggle Group (control)/Toggle (UseJoystick)");
    EXPECT_TRUE(stick->isOn());
    EXPECT_FALSE(touch->isOn());
    EXPECT_TRUE(UserManager::Inst()->UseJoystick());
    // The setting is stored as the text "True" or "False", not as a number.
    EXPECT_EQ(StoredSettings::GetString("usr_useStick", "none"), "True");

    TapOn("Btn/Toggle Group (control)/Toggle (UseTouch)");
    EXPECT_FALSE(UserManager::Inst()->UseJoystick());
    EXPECT_EQ(StoredSettings::GetString("usr_useStick", "none"), "False");
}

TEST_F(CheatTest, SteeringTogglesShowAStoredJoystickSetting) {
    OpenLevel(1, /*joystick=*/true);
    OpenPanel();
    EXPECT_TRUE(Control<Toggle>("Btn/Toggle Group (control)/Toggle (UseJoystick)")->isOn());
    EXPECT_FALSE(Control<Toggle>("Btn/Toggle Group (control)/Toggle (UseTouch)")->isOn());
    EXPECT_TRUE(UserManager::Inst()->UseJoystick()) << "setting the toggles switched nothing";
}

TEST_F(CheatTest, ThePanelStaysHiddenUntilItsToggleIsSwitchedOn) {
    OpenLevel(1);
    OpenPanel(/*shown=*/false);
    // The showCheat toggle lies beside Btn and not inside it, so it can still be tapped while Btn
    // is hidden.
    SceneObject* btn = panel_->FindChild("Btn");
    EXPECT_FALSE(btn->activeSelf());
    TapOn("Button (showCheat)");
    EXPECT_TRUE(btn->activeSelf());
    TapOn("Button (showCheat)");
    EXPECT_FALSE(btn->activeSelf());
}

TEST_F(CheatTest, CsvTestPrintsTheFirstSayRow) {
    OpenLevel(1);
    OpenPanel();
    TapOn("Btn/Button (csvTest)");
    // The expected line is built from the loaded row, so the test holds when the table's texts are
    // edited.
    const SayData& row = CsvManager::Inst()->csvSay().Get(0);
    const std::string line = "dSay(" + std::to_string(row.Index()) + "), " +
                             std::to_string(row.nLike()) + ", " + row.Say();
    EXPECT_THAT(Log::Recent(), testing::Contains(line));
}

TEST_F(CheatTest, RetryOutsideAnInterviewOpensTheSameLevelAgain) {
    OpenLevel(4);
    OpenPanel();
    // A Ref turns false when its level is destroyed. A plain pointer could not tell, since the new
    // level has the same number and might even get the same address.
    const Ref<Level> before(GameManager::Inst()->Level());
    TapOn("Btn/Button (retry)");
    Frame();
    EXPECT_FALSE(before);
    ASSERT_NE(GameManager::Inst()->Level(), nullptr);
    EXPECT_EQ(GameManager::Inst()->curLv(), 4);
    EXPECT_EQ(UserManager::Inst()->Level(), 4);
    // "rror" matches both "Error" and "error". Each also accepts an empty log.
    EXPECT_THAT(Log::Recent(), testing::Each(testing::Not(LineWith("rror"))));
}

TEST_F(CheatTest, SwitchingToTheJoystickTakesTouchSteeringAwayOnceAndMakesOneJoystick) {
    OpenLevel(1);
    OpenPanel();
    // The tap changes both toggles of the group, one on and one off. Exact counts show that the
    // mode switch was still carried out once: one subscriber fewer, one joystick made.
    const size_t touchSubscribers = InputManager::Inst()->OnStartTouch.size();
    TapOn("Btn/Toggle Group (control)/Toggle (UseJoystick)");
    EXPECT_EQ(InputManager::Inst()->OnStartTouch.size(), touchSubscribers - 1);
    EXPECT_EQ(SceneManager::FindComponents<OnScreenJoystick>().size(), 1u);
    ASSERT_NE(GameManager::Inst()->joystick(), nullptr);

    TapOn("Btn/Toggle Group (control)/Toggle (UseTouch)");
    Frame();
    EXPECT_EQ(InputManager::Inst()->OnStartTouch.size(), touchSubscribers);
    EXPECT_TRUE(SceneManager::FindComponents<OnScreenJoystick>().empty());
}

TEST_F(CheatTest, RetryDuringAnInterviewClosesTheInterviewViewAndOpensTheLevelAgain) {
    Level* level = OpenLevel(2);
    OpenPanel();
    SpawnAll();
    GameManager* game = GameManager::Inst();
    // Puts the game into an interview by hand: a person in contact first, then the interview
    // camera. The checks that follow make sure the camera and the liking view are really up before
    // retry has to close them.
    game->contactNpc = level->npcList().front().get();
    game->ActiveInterviewCam(true);
    ASSERT_TRUE(game->interviewCam()->enabled());
    ASSERT_NE(NpcLike::Inst(), nullptr);
    // Held in a Ref because retry may destroy the camera together with the old player; the check
    // below accepts a camera that is gone or switched off.
    const Ref<OrbitCamera> cam(game->interviewCam());
    CameraBrain* brain = Camera::main()->object().GetComponent<CameraBrain>();
    // The interview cuts between cameras, so the easing found after the retry must have been set
    // by it.
    ASSERT_EQ(brain->defaultBlend.style, CameraBrain::BlendStyle::Cut);

    TapOn("Btn/Button (retry)");
    EXPECT_EQ(brain->defaultBlend.style, CameraBrain::BlendStyle::EaseInOut)
        << "the view eases back out of the interview";
    EXPECT_FALSE(cam && cam->enabled()) << "the interview camera is off (or gone with the player)";
    EXPECT_EQ(NpcLike::Inst(), nullptr);
    EXPECT_EQ(game->curLv(), 2);
    EXPECT_EQ(UserManager::Inst()->Level(), 2);
    EXPECT_FALSE(game->contactNpc);
}

TEST_F(CheatTest, TheJoystickGraphicsToggleHidesAndShowsTheRingAndKnob) {
    OpenLevel(1, /*joystick=*/true);
    OpenPanel();
    OnScreenJoystick* stick = GameManager::Inst()->joystick();
    ASSERT_NE(stick, nullptr);
    // Both pointers stay in use across the taps: the toggle disables the images and leaves the
    // joystick's objects in place.
    Image* ring = stick->object().FindChild("Background")->GetComponent<Image>();
    Image* knob = stick->object().FindChild("Background/Handle")->GetComponent<Image>();
    TapOn("Btn/Toggle (DisplayJoyStick)");
    EXPECT_FALSE(ring->enabled());
    EXPECT_FALSE(knob->enabled());
    TapOn("Btn/Toggle (DisplayJoyStick)");
    EXPECT_TRUE(ring->enabled());
    EXPECT_TRUE(knob->enabled());
}

TEST_F(CheatTest, TheJoystickGraphicsToggleDoesNothingWithoutAJoystick) {
    OpenLevel(1);
    OpenPanel();
    // Drops what opening the level and the panel may have logged, so the final check covers the
    // tap alone.
    Log::ClearRecent();
    TapOn("Btn/Toggle (DisplayJoyStick)");
    // The toggle itself still flips, which proves that the tap arrived; an empty log alone would
    // also fit a tap that missed.
    EXPECT_FALSE(Control<Toggle>("Btn/Toggle (DisplayJoyStick)")->isOn());
    EXPECT_EQ(GameManager::Inst()->joystick(), nullptr);
    EXPECT_TRUE(Log::Recent().empty()) << Log::Recent().front();
}

// The panel as the in-game scene places it.
class CheatInSceneTest : public UiRootFixture {};

TEST_F(CheatInSceneTest, ThePanelStartsHiddenBehindItsToggleAndJumpsLevels) {
    StartGame();
    SceneObject* panel = SceneManager::Find("Canvas/Debug Panel/Cheat");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetComponent<Cheat>(), nullptr);
    SceneObject* btn = panel->FindChild("Btn");
    EXPECT_FALSE(btn->activeSelf());

    // This fixture is not derived from CheatTest, so the tap is made here again, with the same
    // frame each for press and release.
    const auto tap = [&](const char* path) {
        const glm::vec2 at =
            panel->FindChild(path)->GetComponent<RectTransform>()->screenRect().center();
        Pointers::Press(PointerDevice::Touch, at);
        Frame();
        Pointers::Release(PointerDevice::Touch, at);
        Frame();
    };
    tap("Button (showCheat)");
    // The level field and the goLv button lie under Btn, so going on only makes sense once it is
    // shown.
    ASSERT_TRUE(btn->activeSelf());
    panel->FindChild("Btn/InputField (level)")->GetComponent<InputField>()->setText("2");
    tap("Btn/Button (goLv)");
    EXPECT_EQ(GameManager::Inst()->curLv(), 2);
    EXPECT_EQ(UserManager::Inst()->Level(), 2);
}
