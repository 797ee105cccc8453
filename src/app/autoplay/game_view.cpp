/*
 * Looks up the running game's objects for callers that must not bring them into being. For the two
 * managers, IsValid() is asked before Inst(). Where an object is absent the answer is null, false
 * or an empty list, so callers test the result on each call.
 */
#include "app/autoplay/game_view.h"

#include "game/game_manager.h"
#include "game/guide.h"
#include "game/level.h"
#include "game/npc.h"
#include "game/screen_transition.h"
#include "game/ui_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace talkisle::app {

GameManager* RunningGame() {
    if (!GameManager::IsValid()) return nullptr;
    GameManager* game = GameManager::Inst();
    return game->isActiveAndEnabled() ? game : nullptr;
}

UiManager* RunningUi() {
    return UiManager::IsValid() ? UiManager::Inst() : nullptr;
}

bool WipeRunning() {
    static engine::Ref<ScreenTransition> wipe;
    // The scene is searched only while the reference is empty, so a wipe once found is reused by
    // later calls.
    if (!wipe)
        wipe =
            engine::Ref<ScreenTransition>(engine::SceneManager::FindComponent<ScreenTransition>());
    // A radius of 1 or more counts as fully open.
    return wipe && wipe->radius() < 1.0f;
}

engine::SceneObject* ShownGuide() {
    Guide* guide = Guide::Inst();
    return guide && guide->object().activeInHierarchy() && !guide->object().destroyPending()
               ? &guide->object()
               : nullptr;
}

std::vector<Npc*> PeopleToMeet(GameManager& game) {
    std::vector<Npc*> people;
    ::Level* level = game.Level();
    if (!level) return people;
    // The pointers handed out are raw: keep an engine::Ref to hold a person across frames.
    for (const engine::Ref<Npc>& npc : level->npcList()) {
        if (!npc || !npc->object().activeInHierarchy()) continue;
        const auto* collider = npc->object().GetComponent<engine::Collider>();
        if (collider && collider->enabled()) people.push_back(npc.get());
    }
    return people;
}

}  // namespace talkisle::app
