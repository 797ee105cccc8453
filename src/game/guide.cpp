#include "game/guide.h"

#include <fmt/format.h>

#include "game/game_manager.h"
#include "game/ui_manager.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_store.h"
#include "world/input_manager.h"

TALKISLE_COMPONENT(Guide);

Guide* Guide::OnCreate() {
    if (Inst()) return nullptr;
    const std::string key = fmt::format("UI/Guide {}", GameManager::Inst()->curLv());
    // Most levels have no guide: a missing template is the normal case, not an error.
    if (!engine::TemplateStore::Load(key)) return nullptr;
    return CopyWindow(key, UiManager::Inst()->tmPopup());
}

void Guide::CloseGuide(glm::vec2 /*screenPosition*/, float /*time*/) {
    OnClose();
}

void Guide::StepEnable() {
    TQUIBase::StepEnable();
    InputManager::Inst()->OnStartTouch.Add(this, &Guide::CloseGuide);
}

void Guide::StepDisable() {
    // Never creates the input manager while the scene is being torn down.
    if (InputManager::IsValid())
        InputManager::Inst()->OnStartTouch.Remove(this, &Guide::CloseGuide);
}
