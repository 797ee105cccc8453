#include "game/guide.h"

#include <fmt/format.h>

#include "core/user_manager.h"
#include "game/game_manager.h"
#include "game/ui_manager.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/assets/template_store.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/ui/label.h"
#include "world/input_manager.h"

TALKISLE_COMPONENT(Guide);

Guide* Guide::OnCreate() {
    if (Inst()) return nullptr;
    const std::string key = fmt::format("UI/Guide {}", GameManager::Inst()->curLv());
    // Most levels have no guide: a missing template is the normal case, not an error.
    if (!engine::TemplateStore::Has(key)) return nullptr;
    return CopyWindow(key, UiManager::Inst()->tmPopup());
}

void Guide::CloseGuide(glm::vec2 /*screenPosition*/, float /*time*/) {
    OnClose();
}

void Guide::OnPointerDown(engine::PointerEventData& /*e*/) {
    OnClose();
}

void Guide::LoadFields(engine::Fields& f) {
    f.readRef("text", text);
    f.readRef("hint", hint);
    f.read("stickText", stickText);
    f.read("stickHint", stickHint);
    f.readRef("tapPicture", tapPicture);
    f.readRef("stickPicture", stickPicture);
}

void Guide::StepEnable() {
    TQUIBase::StepEnable();
    InputManager::Inst()->OnStartTouch.Add(this, &Guide::CloseGuide);
    const bool stickSteering = UserManager::Inst()->UseJoystick();
    if (tapPicture) tapPicture->SetActive(!stickSteering);
    if (stickPicture) stickPicture->SetActive(stickSteering);
    if (!stickSteering) return;
    // In stick steering no touch reaches the start-touch event: the stick closes the guide.
    if (text && !stickText.empty()) text->setText(stickText);
    if (hint && !stickHint.empty()) hint->setText(stickHint);
    StartSequence(CloseOnStick());
}

void Guide::StepDisable() {
    // Never creates the input manager while the scene is being torn down.
    if (InputManager::IsValid())
        InputManager::Inst()->OnStartTouch.Remove(this, &Guide::CloseGuide);
}

engine::Sequence Guide::CloseOnStick() {
    for (;;) {
        const engine::OnScreenJoystick* stick = GameManager::Inst()->joystick();
        if (stick && stick->held()) {
            OnClose();
            co_return;
        }
        co_await engine::NextFrame();
    }
}
