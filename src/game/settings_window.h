// The player's settings window, opened by the gear on the HUD (or Escape): sound, music,
// vibration, steering by tap or stick, and "Reset progress" behind a confirmation. Every
// change is saved at once; steering changes take effect at once, as the debug panel's do.
// The world stands still while it is open; it closes with its button, a tap outside the
// panel, or Escape/Back.
#pragma once

#include "game/pausing_window.h"
#include "platform/scene/ref.h"

namespace engine {
class SceneObject;
class Toggle;
}  // namespace engine

class SettingsWindow : public PausingWindow<SettingsWindow> {
  public:
    // Opens the window over everything on the canvas, or gives the one already open.
    static SettingsWindow* OnCreate();

    // Finds the controls, shows the profile's values and pauses the world.
    void Bind();

    // Back or Escape: leaves the confirmation if it is showing, else closes the window.
    void OnBack();
    bool Confirming() const;

    void OnSound(bool on);
    void OnMusic(bool on);
    void OnHaptic(bool on);
    void OnStick(bool on);
    void OnTouch(bool on);
    void OnReset();
    void OnResetConfirmed();
    void OnResetCancelled();

  private:
    engine::Toggle* FindToggle(const char* path) const;

    engine::Ref<engine::Toggle> _tgSound, _tgMusic, _tgHaptic, _tgStick, _tgTouch;
    engine::Ref<engine::SceneObject> _confirm;
};

// The gear on the HUD: opens the settings window.
class SettingsButton : public WindowButton<SettingsWindow> {};
