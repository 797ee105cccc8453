#include "game/settings_window.h"

#include "core/tq_config.h"
#include "core/user_manager.h"
#include "game/game_manager.h"
#include "game/player.h"
#include "platform/assets/component_registry.h"
#include "platform/device/log.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "shell/game_sounds.h"

TALKISLE_COMPONENT(SettingsWindow);
TALKISLE_COMPONENT(SettingsButton);

namespace {
constexpr const char* kKey = "UI/Settings";
using pausing_window::Click;
}  // namespace

SettingsWindow* SettingsWindow::OnCreate() {
    return Open(kKey);
}

engine::Toggle* SettingsWindow::FindToggle(const char* path) const {
    engine::SceneObject* o = object().FindChild(path);
    engine::Toggle* t = o ? o->GetComponent<engine::Toggle>() : nullptr;
    // A missing toggle is logged and Bind skips it, so the rest of the window still works.
    if (!t) engine::Log::Errorf("{}: the settings window has no toggle \"{}\"", kKey, path);
    return t;
}

void SettingsWindow::Bind() {
    const UserManager* user = UserManager::Inst();
    // Each toggle shows the profile before its handler is attached, so showing saves nothing.
    auto bind = [this](engine::Ref<engine::Toggle>& ref, const char* path, bool value,
                       void (SettingsWindow::*handler)(bool)) {
        ref = engine::Ref<engine::Toggle>(FindToggle(path));
        if (!ref) return;
        ref->SetIsOnWithoutNotify(value);
        ref->onValueChanged.Add(this, handler);
    };
    bind(_tgSound, "Panel/Toggle (Sound)", user->UseSound(), &SettingsWindow::OnSound);
    bind(_tgMusic, "Panel/Toggle (Music)", user->UseMusic(), &SettingsWindow::OnMusic);
    bind(_tgHaptic, "Panel/Toggle (Haptic)", user->AvailableHaptic(), &SettingsWindow::OnHaptic);
    bind(_tgStick, "Panel/Steering/Choice/Toggle (Stick)", user->UseJoystick(),
         &SettingsWindow::OnStick);
    bind(_tgTouch, "Panel/Steering/Choice/Toggle (Touch)", !user->UseJoystick(),
         &SettingsWindow::OnTouch);

    auto click = [this](const char* path, void (SettingsWindow::*handler)()) {
        if (engine::Button* b = FindButton(kKey, path)) b->onClick.Add(this, handler);
    };
    click("Dim", &SettingsWindow::OnClose);
    click("Panel/Button (Close)", &SettingsWindow::OnClose);
    click("Panel/Button (Reset)", &SettingsWindow::OnReset);
    click("Panel/Confirm/Button (Yes)", &SettingsWindow::OnResetConfirmed);
    click("Panel/Confirm/Button (No)", &SettingsWindow::OnResetCancelled);
    _confirm = engine::Ref<engine::SceneObject>(object().FindChild("Panel/Confirm"));
    if (_confirm) _confirm->SetActive(false);

    PauseWorld();
}

// Goes back one step at a time: an open reset question is cancelled first, and only the next call
// closes the window.
void SettingsWindow::OnBack() {
    if (Confirming())
        OnResetCancelled();
    else
        OnClose();
}

bool SettingsWindow::Confirming() const {
    return _confirm && _confirm->activeSelf();
}

void SettingsWindow::OnSound(bool on) {
    // The setting is changed before the click is played, the other way round from the other
    // toggles, so the click comes when the profile already holds the new value.
    UserManager::Inst()->UseSound(on);
    UserManager::Inst()->OnSave();
    Click();
}

void SettingsWindow::OnMusic(bool on) {
    Click();
    UserManager::Inst()->UseMusic(on);
    UserManager::Inst()->OnSave();
    // The call takes no value, so the profile must hold the new one by now.
    GameSounds::ApplyMusicSetting();
}

void SettingsWindow::OnHaptic(bool on) {
    Click();
    UserManager::Inst()->AvailableHaptic(on);
    UserManager::Inst()->OnSave();
}

// Steering: as the debug panel's toggles, the player leaves the other mode at once.
void SettingsWindow::OnStick(bool on) {
    // Switching modes turns one toggle of the pair off and the other on; only the one turned on
    // acts, so a change is not handled twice.
    if (!on) return;
    Click();
    // With no player in the level the choice is only stored, and the next player reads it in
    // Player::StepEnable.
    if (Player* pc = GameManager::Inst()->Pc.get()) pc->OnDisable_moveTouch();
    UserManager::Inst()->UseJoystick(true);
    UserManager::Inst()->OnSave();
}

void SettingsWindow::OnTouch(bool on) {
    if (!on) return;
    Click();
    // Subscribes the current player at once, because Player::StepEnable does so only when a player
    // is enabled.
    if (Player* pc = GameManager::Inst()->Pc.get()) pc->OnSet_moveTouch();
    UserManager::Inst()->UseJoystick(false);
    UserManager::Inst()->OnSave();
}

void SettingsWindow::OnReset() {
    Click();
    // Nothing is reset yet: this only shows the question, whose Yes button leads to
    // OnResetConfirmed.
    if (_confirm) _confirm->SetActive(true);
}

void SettingsWindow::OnResetCancelled() {
    Click();
    if (_confirm) _confirm->SetActive(false);
}

// Likes back to the first launch's, and the first island opened again; the settings stay.
void SettingsWindow::OnResetConfirmed() {
    Click();
    UserManager* user = UserManager::Inst();
    user->MyLikes(TQConfig::Init_Likes);
    user->ClearJobs();
    // The level change below raises the stored level by one, to the first.
    user->Level(TQConfig::Init_Lv - 1);
    user->OnSave();
    OnClose();
    GameManager* game = GameManager::Inst();
    // The interview camera can only be closed on a person in contact.
    if (game->contactNpc) game->ActiveInterviewCam(false);
    // The level change also shows the likes counter at the profile's new total.
    game->OnLevelup(true);
}
