/*
 * Keeps a count of its own for display: it is read from the profile on enable and in
 * ShowStoredTotal, and each UpdateMyLikes(true) raises it by one without writing to the profile.
 */
#include "game/my_likes.h"

#include <fmt/format.h>

#include "core/user_manager.h"
#include "game/ui_manager.h"
#include "game/window_parent.h"
#include "platform/animation/animator.h"
#include "platform/assets/component_registry.h"
#include "platform/ui/label.h"
#include "shell/game_sounds.h"
#include "shell/haptics.h"

TALKISLE_COMPONENT(MyLikes);

namespace {
constexpr const char* kKey = "UI/Likes";
}

MyLikes* MyLikes::OnCreate() {
    engine::SceneObject* parent =
        interview::FindWindowParent(UiManager::Inst()->tmHud(), "HUD", "Like", kKey);
    return parent ? CopyWindow(kKey, parent) : nullptr;
}

void MyLikes::StepEnable() {
    TQUIBase<MyLikes>::StepEnable();
    _text = object().GetComponentInChildren<engine::Label>();
    _ani = object().GetComponent<engine::Animator>();
    _curLikes = UserManager::Inst()->MyLikes();
}

void MyLikes::StepFirstFrame() {
    UpdateMyLikes(false);
}

void MyLikes::UpdateMyLikes(bool update) {
    if (update) {
        ++_curLikes;
        if (_ani) _ani->SetTrigger("updateLikes");
        Haptics::Inst()->Impact(1);
        GameSounds::Effect("like");
    }
    // Runs for false as well, which is how the first frame and ShowStoredTotal draw the number
    // without the effects.
    if (_text) _text->setText(fmt::format("{}", _curLikes));
}

void MyLikes::OnDisplay(bool display) {
    object().SetActive(display);
}

void MyLikes::ShowStoredTotal() {
    // Replaces the count, so likes already counted in are not added twice: a count-up stopped at 9
    // with 12 stored shows 12.
    _curLikes = UserManager::Inst()->MyLikes();
    UpdateMyLikes(false);
}
