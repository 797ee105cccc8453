/*
 * Finds the canvas and its layers by name on enable, then hands them out, switches the blur
 * camera, starts the screen wipe and places UI elements over world points. A missing object is
 * logged and leaves its reference empty, so the layer accessors can return null. The blur and the
 * wipe log an error and do nothing when their target is absent, while positioning just returns.
 */
#include "game/ui_manager.h"

#include "core/tq_ui_base.h"
#include "game/game_manager.h"
#include "game/screen_transition.h"
#include "platform/assets/component_registry.h"
#include "platform/camera/camera.h"
#include "platform/device/log.h"
#include "platform/ui/rect_transform.h"

void UiManager::StepEnable() {
    engine::SceneObject* canvas = engine::SceneManager::Find("Canvas");
    _tmCanvas = canvas;
    _tmHud = canvas ? canvas->FindChild("HUD") : nullptr;
    _tmPopup = canvas ? canvas->FindChild("Popup") : nullptr;
    _tmJoystic = canvas ? canvas->FindChild("Joystick") : nullptr;
    _screenTransition = canvas ? canvas->GetComponent<ScreenTransition>() : nullptr;
    // The in-game scene always has these; say so plainly when a scene does not.
    if (!canvas)
        engine::Log::Error("UiManager: no object \"Canvas\" in the loaded scenes");
    else if (!_tmHud || !_tmPopup || !_tmJoystic || !_screenTransition)
        engine::Log::Error(
            "UiManager: \"Canvas\" lacks one of \"HUD\", \"Popup\", \"Joystick\" or its "
            "ScreenTransition");
}

void UiManager::OnBlurCamActive(bool _isOn) {
    engine::Camera* blur = GameManager::Inst()->blurCam();
    if (!blur) {
        engine::Log::Error("UiManager: the main camera has no blur camera in its stack");
        return;
    }
    blur->setEnabled(_isOn);
}

void UiManager::OnHideHUD(bool infoHide) {
    OnBlurCamActive(infoHide);
}

void UiManager::OnScreenTransition(bool isStart) {
    if (!_screenTransition) {
        engine::Log::Error("UiManager: no ScreenTransition on the canvas; the level cannot change");
        return;
    }
    _screenTransition->OnActivate(isStart);
}

void UiManager::OnPositionToViewPortPoint(engine::SceneObject* tmUi, glm::vec3 tmPos,
                                          bool ismainCam) {
    GameManager* gm = GameManager::Inst();
    engine::Camera* cam = ismainCam ? gm->mainCam() : gm->uiCam();
    auto* ui = tmUi ? tmUi->GetComponent<engine::RectTransform>() : nullptr;
    auto* canvasRect = _tmCanvas ? _tmCanvas->GetComponent<engine::RectTransform>() : nullptr;
    if (!cam || !ui || !canvasRect) return;
    const glm::vec3 v = cam->WorldToViewportPoint(tmPos);
    const glm::vec2 size = canvasRect->size();
    // Viewport coordinates are scaled to the canvas and shifted by half its size, giving an offset
    // from the canvas centre: on a 1000 by 600 canvas, (0.75, 0.5) becomes (250, 0). The element
    // has to be anchored at that centre for the offset to land on the point.
    ui->anchoredPosition = {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

namespace {
// A window closing takes the UI blur away with it.
[[maybe_unused]] const bool blurOffHookInstalled = [] {
    // Installed during static initialisation, before any UiManager need exist; the lambda asks for
    // the instance only when the hook is called.
    tq_ui::SetBlurOffHook([] { UiManager::Inst()->OnBlurCamActive(false); });
    return true;
}();
}  // namespace

TALKISLE_COMPONENT(UiManager);
