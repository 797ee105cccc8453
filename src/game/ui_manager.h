// The in-game UI root: the canvas and its layers (HUD, popups, joystick), the blur camera
// switch used behind windows, and the entry point of the level-change screen wipe.
//
//   TemplateStore::Copy("UI/SelectTalk", UiManager::Inst()->tmPopup());
//   UiManager::Inst()->OnScreenTransition(false);   // close onto the player, change level
#pragma once

#include <glm/vec3.hpp>

#include "core/g_singleton_mono.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

class ScreenTransition;

class UiManager : public GSingletonMono<UiManager> {
  public:
    // Looks the canvas, its layers and the wipe up again each time it is enabled.
    void StepEnable() override;

    engine::SceneObject* tmCanvas() const { return _tmCanvas.get(); }
    engine::SceneObject* tmHud() const { return _tmHud.get(); }
    engine::SceneObject* tmPopup() const { return _tmPopup.get(); }
    // Spelt so on purpose (docs/names.md).
    engine::SceneObject* tmJoystic() const { return _tmJoystic.get(); }

    // Switches the blur camera (first camera stacked on the main camera) on or off.
    void OnBlurCamActive(bool _isOn);
    // Same as OnBlurCamActive.
    void OnHideHUD(bool infoHide);
    // Starts the wipe on the canvas: false closes onto the player and changes the level, true
    // opens around the player.
    void OnScreenTransition(bool isStart);
    // Places the UI element `tmUi` over the world point `tmPos`, projected with the main
    // camera or else with the UI camera.
    void OnPositionToViewPortPoint(engine::SceneObject* tmUi, glm::vec3 tmPos, bool ismainCam);

  private:
    engine::Ref<engine::SceneObject> _tmCanvas;
    engine::Ref<engine::SceneObject> _tmHud;
    engine::Ref<engine::SceneObject> _tmPopup;
    engine::Ref<engine::SceneObject> _tmJoystic;
    engine::Ref<ScreenTransition> _screenTransition;
};
