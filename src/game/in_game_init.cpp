/*
 * Starts the in-game scene in a fixed order: the profile, the music setting, the managers, then
 * the likes counter and island progress.
 */
#include "game/in_game_init.h"

#include "core/user_manager.h"
#include "game/game_manager.h"
#include "game/island_progress.h"
#include "game/my_likes.h"
#include "game/ui_manager.h"
#include "platform/assets/component_registry.h"
#include "services/ad_manager.h"
#include "shell/game_sounds.h"
#include "world/input_manager.h"

TALKISLE_COMPONENT(InGameInit);

void InGameInit::StepCreate() {
    UserManager* profile = UserManager::Inst();
    if (!profile->isLoaded) profile->OnLoad();
    GameSounds::ApplyMusicSetting();
    // Each manager's enable step may read what the one before it found.
    UiManager::Inst()->setEnabled(true);
    InputManager::Inst()->setEnabled(true);
    // Its enable step searches UiManager's popup layer for the conversation view, so UiManager has
    // to be enabled earlier.
    GameManager::Inst()->setEnabled(true);
    AdManager::Inst()->setEnabled(true);
    MyLikes::OnCreate();
    IslandProgress::OnCreate();
}
