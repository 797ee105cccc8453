// The settings window over the in-game screen: the gear opens it and the world stands still,
// each control saves at once, the three ways to close it, and "Reset progress" behind its
// confirmation. Then the desktop keys: Escape, the line keys, the highlight, steering.
#include "game/settings_window.h"

#include <gtest/gtest.h>

#include "game/keyboard_controls.h"
#include "platform/audio/audio.h"
#include "platform/input/keyboard.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/toggle.h"
#include "window_fixture.h"

namespace {

using engine::Key;
using engine::Keyboard;
using engine::StoredSettings;

// Open() and Control() ask for the window again at each call, so a test can close and reopen it
// without holding a stale pointer. The two ask differently: Open() goes by Shown(), Control() by
// Inst().
class SettingsWindowTest : public WindowFixture {
  protected:
    engine::SceneObject* Gear() { return HudButton("Gear"); }
    // The path starts at the window's own root. With no window the result is null, and the tests
    // dereference it unchecked, so a window has to be open first.
    engine::SceneObject* Control(const char* path) {
        SettingsWindow* w = SettingsWindow::Inst();
        return w ? w->object().FindChild(path) : nullptr;
    }
    static bool Open() { return SettingsWindow::Shown() != nullptr; }
    // Needs an object that carries a Toggle itself; neither the object nor the component is
    // checked for null.
    static bool On(engine::SceneObject* o) { return o->GetComponent<engine::Toggle>()->isOn(); }
};

TEST_F(SettingsWindowTest, TheGearOpensTheSettingsAndTheWorldStandsStill) {
    // Stored before OnLoad(), which reads the profile. One switch off among others that are on
    // shows that the toggles follow the stored values.
    StoredSettings::SetString("usr_music", "False");
    UserManager::Inst()->OnLoad();
    TapOn(Gear());
    ASSERT_TRUE(Open());
    EXPECT_TRUE(engine::FrameLoop::Paused());
    EXPECT_TRUE(On(Control("Panel/Toggle (Sound)")));
    EXPECT_FALSE(On(Control("Panel/Toggle (Music)")));
    EXPECT_TRUE(On(Control("Panel/Toggle (Haptic)")));
    EXPECT_TRUE(On(Control("Panel/Steering/Choice/Toggle (Touch)")));
    EXPECT_FALSE(On(Control("Panel/Steering/Choice/Toggle (Stick)")));
    EXPECT_FALSE(Control("Panel/Confirm")->activeSelf());
    const double time = engine::Time::time();
    Frames(30);
    // Exact equality on purpose: thirty frames may not add even a fraction of a second.
    EXPECT_EQ(engine::Time::time(), time);
    // A second tap on the gear finds the window already open (it is under the dim anyway).
    SettingsButton* button = Gear()->GetComponentInChildren<SettingsButton>();
    button->OnOpen();
    Frame();
    // Counts the windows on the canvas, because Inst() yields a single pointer and could not
    // reveal a duplicate.
    EXPECT_EQ(WindowsOnCanvas<SettingsWindow>(), 1);
}

TEST_F(SettingsWindowTest, EachToggleIsSavedAtOnce) {
    struct Case {
        const char* toggle;
        const char* key;
    };
    for (const Case c :
         {Case{"Panel/Toggle (Sound)", "usr_sound"}, Case{"Panel/Toggle (Music)", "usr_music"},
          Case{"Panel/Toggle (Haptic)", "usr_haptic"}}) {
        SCOPED_TRACE(c.key);
        SettingsWindow::OnCreate();
        Frame();
        // The switch has to start on: this first tap must store "False" and the second one "True",
        // which also leaves it on for the checks after the loop.
        TapOn(Control(c.toggle));
        EXPECT_EQ(StoredSettings::GetString(c.key), "False");
        // The string comparison above does not tell whether the value is still waiting to be
        // written; this does.
        EXPECT_FALSE(StoredSettings::Dirty()) << "flushed to storage";
        TapOn(Control(c.toggle));
        EXPECT_EQ(StoredSettings::GetString(c.key), "True");
        SettingsWindow::Inst()->OnClose();
        Frame();
    }
    // Music off stops the loop; effects off play nothing more.
    SettingsWindow::OnCreate();
    Frame();
    TapOn(Control("Panel/Toggle (Music)"));
    EXPECT_EQ(engine::Audio::Music(), "");
    TapOn(Control("Panel/Toggle (Sound)"));
    // Cleared after the sound switch was tapped, so nothing recorded up to then counts. The haptic
    // tap that follows is the probe: it must leave no "sound" event.
    engine::Trace::ClearCaptured();
    TapOn(Control("Panel/Toggle (Haptic)"));
    for (const auto& e : engine::Trace::Captured()) EXPECT_NE(e["e"], "sound") << e.dump();
}

TEST_F(SettingsWindowTest, SteeringChangesAtOnceAndIsSaved) {
    SettingsWindow::OnCreate();
    Frame();
    TapOn(Control("Panel/Steering/Choice/Toggle (Stick)"));
    EXPECT_TRUE(UserManager::Inst()->UseJoystick());
    EXPECT_EQ(StoredSettings::GetString("usr_useStick"), "True");
    EXPECT_NE(game->joystick(), nullptr) << "the stick is there at once";
    // The two steering toggles exclude each other: picking one must switch the other off without a
    // tap on it.
    EXPECT_FALSE(On(Control("Panel/Steering/Choice/Toggle (Touch)")));
    TapOn(Control("Panel/Steering/Choice/Toggle (Touch)"));
    EXPECT_FALSE(UserManager::Inst()->UseJoystick());
    EXPECT_EQ(StoredSettings::GetString("usr_useStick"), "False");
}

TEST_F(SettingsWindowTest, ItClosesWithItsButtonATapOutsideOrEscapeAndTheWorldGoesOn) {
    const std::string ways[] = {"button", "outside", "escape"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        TapOn(Gear());
        ASSERT_TRUE(Open());
        if (way == "button") TapOn(Control("Panel/Button (Close)"));
        if (way == "outside") TapAt({540.0f, 1880.0f});  // below the panel
        if (way == "escape") Press(Key::Escape);
        // Shown() and the pause must change with the closing itself, before another frame runs.
        // Inst() is asked for null only after the next frame.
        EXPECT_FALSE(Open());
        EXPECT_FALSE(engine::FrameLoop::Paused());
        Frame();
        EXPECT_EQ(SettingsWindow::Inst(), nullptr);
        const double time = engine::Time::time();
        Frame();
        EXPECT_GT(engine::Time::time(), time);
    }
    // A tap on the panel itself keeps it open.
    TapOn(Gear());
    TapOn(Control("Panel/Title"));
    EXPECT_TRUE(Open());
    // Escape opens it too, and Escape on the confirmation only leaves the confirmation.
    Press(Key::Escape);
    ASSERT_FALSE(Open());
    Frame();
    // What Escape does depends on what is open: with no window it opens the settings, with the
    // window it closes them, and with the confirmation up it takes away just that layer.
    Press(Key::Escape);
    ASSERT_TRUE(Open());
    TapOn(Control("Panel/Button (Reset)"));
    Press(Key::Escape);
    EXPECT_TRUE(Open());
    EXPECT_FALSE(Control("Panel/Confirm")->activeSelf());
}

TEST_F(SettingsWindowTest, ResetProgressAsksFirstThenStartsTheFirstIslandAgain) {
    // Each value differs from what a reset leaves, so a reset that did nothing would show: likes
    // go from 42 to 0 and the level from 3 to 1, while the sound setting must stay "False".
    StoredSettings::SetInt("usr_likes", 42);
    StoredSettings::SetInt("usr_level", 3);
    StoredSettings::SetString("usr_sound", "False");
    UserManager::Inst()->OnLoad();
    SettingsWindow::OnCreate();
    Frame();
    TapOn(Control("Panel/Button (Reset)"));
    ASSERT_TRUE(Control("Panel/Confirm")->activeSelf());
    TapOn(Control("Panel/Confirm/Button (No)"));
    EXPECT_FALSE(Control("Panel/Confirm")->activeSelf());
    EXPECT_EQ(StoredSettings::GetInt("usr_likes"), 42);

    TapOn(Control("Panel/Button (Reset)"));
    TapOn(Control("Panel/Confirm/Button (Yes)"));
    EXPECT_FALSE(Open());
    Frames(5);
    EXPECT_EQ(StoredSettings::GetInt("usr_likes"), 0);
    EXPECT_EQ(StoredSettings::GetInt("usr_level"), 1);
    EXPECT_EQ(StoredSettings::GetString("usr_sound"), "False") << "settings are not progress";
    // Reads the label on screen as well as the stored number, so a HUD still showing 42 would
    // fail.
    EXPECT_EQ(likes->object().GetComponentInChildren<engine::Label>()->text(), "0");
    EXPECT_EQ(UserManager::Inst()->Level(), 1);
    EXPECT_NE(game->Level(), nullptr);
}

TEST_F(SettingsWindowTest, LineKeysAndTheHighlightPickLines) {
    StartInterview(4);
    ASSERT_NE(SelectTalk::Inst(), nullptr);
    // 2 picks the second line.
    const std::string second = ButtonText(SelectTalk::Inst()->BtnList[1].get());
    // Digit keys count from one and BtnList from zero, so 2 stands for BtnList[1]. The text was
    // copied beforehand, so the comparison does not need the old picker.
    Press(Key::Digit2);
    ASSERT_FALSE(Bubbles().empty());
    EXPECT_EQ(Bubbles().back().text, second);
    ASSERT_GT(RunUntil([] { return SelectTalk::Inst() != nullptr; }), 0.0);
    Frame();
    // 3 does nothing while the final question is not offered; Down then Enter picks line 2.
    Press(Key::Digit3);
    EXPECT_NE(SelectTalk::Inst(), nullptr);
    const std::string next = ButtonText(SelectTalk::Inst()->BtnList[1].get());
    // One step down reaches BtnList[1], so the highlight has to start on the first line.
    Press(Key::Down);
    Press(Key::Enter);
    EXPECT_EQ(Bubbles().back().text, next);
}

TEST_F(SettingsWindowTest, ArrowKeysRunThePlayerTheWayTheyPointAndStopOnRelease) {
    ASSERT_EQ(player->state(), Player::eState::Idle);
    for (const auto& [key, way] :
         {std::pair{Key::Right, glm::vec3(1, 0, 0)}, std::pair{Key::S, glm::vec3(0, 0, -1)}}) {
        const float before = glm::dot(player->transform().forward(), way);
        Keyboard::QueueDown(key);
        Frames(6);
        EXPECT_EQ(player->state(), Player::eState::Move);
        // The dot product is 1 when the player faces the key's direction exactly. Six frames need
        // not finish the turn, so a gain of 0.05 is enough: from 0 it must pass 0.05. The cap
        // serves a player already facing that way: from 1 the sum would be 1.05, which no dot
        // product reaches, so 0.99 is asked instead.
        EXPECT_GT(glm::dot(player->transform().forward(), way), std::min(before + 0.05f, 0.99f));
        Keyboard::QueueUp(key);
        Frame();
        EXPECT_EQ(player->state(), Player::eState::Idle);
    }
    // A key run has footsteps, one a stride (a tap on the ground has its own sound).
    engine::Trace::ClearCaptured();
    Keyboard::QueueDown(Key::Left);
    Frames(24);  // 0.4 s
    Keyboard::QueueUp(Key::Left);
    Frame();
    int steps = 0;
    for (const auto& e : engine::Trace::Captured())
        steps += e["e"] == "sound" && e["name"] == "step";
    EXPECT_EQ(steps, 1);
    // During an interview the keys do nothing.
    StartInterview(4);
    // The key stays down for all five frames, so the interview must withstand a held key and not
    // just the first press.
    Keyboard::QueueDown(Key::Up);
    Frames(5);
    EXPECT_EQ(player->state(), Player::eState::Interview);
}

}  // namespace
