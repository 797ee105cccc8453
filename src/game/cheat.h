// The development panel of the in-game screen: a toggle ("Button (showCheat)") shows or hides
// a column of controls ("Btn") that switch the steering mode, raise or lower the liking of the
// person being interviewed, jump to a level, respawn the people, restart the level, hide the
// joystick's graphics and print the first dialogue row. Every control acts through the
// game's own operations; the panel keeps no state beyond its control references.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace engine {
class Button;
class InputField;
class Toggle;
class ToggleGroup;
}  // namespace engine

class Cheat : public engine::Component {
  public:
    // Finds the controls by name below the panel and attaches the handlers.
    void StepFirstFrame() override;

    void OnRegenNpc();
    void OnSetcontrol_stick();
    void OnSetcontrol_touch();
    void OnLikeUP();
    void OnLikeDownd();
    // Jumps to the level typed in the field. Text that is not a whole number, or a number
    // below 1 (levels start at 1), changes nothing.
    void OnGoLv();
    // Closes the interview camera if someone is being interviewed, then opens the current
    // level again.
    void OnRetry();
    void OnDisplayJoystick();
    void OnCsvTest();

  private:
    // The component T on the object at `path` below the panel, or nothing with one log line.
    template <class T>
    T* Find(const engine::SceneObject* from, const char* path) const;
    // The panel's visibility follows "Button (showCheat)".
    void OnShowCheat(bool show);
    void OnStickToggle(bool on);
    void OnTouchToggle(bool on);
    void OnShowStick(bool on);
    void AddLike(float delta);

    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Toggle> _toggleStick;
    engine::Ref<engine::SceneObject> _tmBtns;
    engine::Ref<engine::Button> _btnRegen;
    engine::Ref<engine::ToggleGroup> _tgGroup;
    engine::Ref<engine::Toggle> _tgUseJoystick;
    engine::Ref<engine::Toggle> _tgUseTouch;
    engine::Ref<engine::Button> _btnLikeUp;
    engine::Ref<engine::Button> _btnLikeDown;
    engine::Ref<engine::InputField> _inputLv;
    engine::Ref<engine::Button> _btnGo;
    engine::Ref<engine::Button> _btnRetry;
    engine::Ref<engine::Button> _btnCsvTest;
};
