/*
 * Opens a level and fills it with the player, people and cars. The first-frame step finds the
 * spawn containers, places the player and starts the people sequence, which starts the car
 * sequence when it is done, because the number of cars depends on how many people were made.
 * _spawning holds whichever of the two was started last, so that a respawn can stop it. People and
 * cars are linked by their index in the two lists.
 */
#include "game/level.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "core/tq_config.h"
#include "core/user_manager.h"
#include "game/game_manager.h"
#include "game/npc.h"
#include "game/player.h"
#include "platform/assets/component_registry.h"
#include "platform/device/log.h"
#include "platform/device/random.h"
#include "platform/scene/scene_object.h"
#include "world/template_copy.h"
#include "world/vehicle.h"

TALKISLE_COMPONENT(Level);

namespace {
// Places `o` where `spawnPoint` stands, facing its way.
void PlaceAt(engine::Component& o, const engine::SceneObject& spawnPoint) {
    o.transform().setPosition(spawnPoint.transform.position());
    o.transform().setRotation(spawnPoint.transform.rotation());
}

// A missing container counts as empty, so the spawning loops pass over it without a check of their
// own.
size_t ChildCount(const engine::Ref<engine::SceneObject>& container) {
    return container ? container->childCount() : 0;
}
}  // namespace

Level* Level::OnCreate() {
    GameManager* gm = GameManager::Inst();
    int n = UserManager::Inst()->Level();
    if (n < 1) {
        engine::Log::Warning(fmt::format("stored level {} is below 1; opening level 1", n));
        n = 1;
    }
    if (n > TQConfig::MaxLv) {
        // Past the hand-made levels: any of them, but never the one just played.
        do {
            // The upper bound is left out of the draw, so the + 1 lets the last level come up.
            n = engine::Random::Range(1, TQConfig::MaxLv + 1);
        } while (n == gm->curLv());
    }
    // Recorded only after the draw, which compares against the level played before.
    gm->curLv(n);
    return CopyTemplateWith<Level>(fmt::format("Level/Level {}", n), "Level");
}

engine::SceneObject* Level::FindSpawnContainer(const char* name) const {
    engine::SceneObject* found = object().FindChild(name);
    if (!found)
        engine::Log::Error(
            fmt::format("level \"{}\": no spawn point container \"{}\"", object().name, name));
    return found;
}

void Level::StepFirstFrame() {
    _tmNpcPos = FindSpawnContainer("NpcPos");
    _tmVehiclePos = FindSpawnContainer("VehiclePos");
    _tmPlayerPos = FindSpawnContainer("PcPos");

    Player* pc = Player::OnCreate();
    GameManager::Inst()->Pc = pc;
    if (pc && _tmPlayerPos) PlaceAt(*pc, *_tmPlayerPos);

    if (ChildCount(_tmNpcPos) != ChildCount(_tmVehiclePos))
        engine::Log::Warning(fmt::format(
            "level \"{}\": {} person spawn points but {} vehicle spawn points; only the first {} "
            "people get a car",
            object().name, ChildCount(_tmNpcPos), ChildCount(_tmVehiclePos),
            std::min(ChildCount(_tmNpcPos), ChildCount(_tmVehiclePos))));
    _spawning = StartSequence(OnGenNpc());
}

engine::Sequence Level::OnGenNpc() {
    for (size_t i = 0; i < ChildCount(_tmNpcPos); ++i) {
        // Checked on every round, since the level may have been destroyed during the wait.
        if (Closing()) co_return;
        if (Npc* npc = Npc::OnCreate()) {
            PlaceAt(*npc, *_tmNpcPos->child(i));
            _npcList.emplace_back(npc);
        }
        co_await engine::Wait(kSpawnInterval);
    }
    // Replaces the handle of this sequence, which is ending, so that OnReGenNpc stops the cars if
    // they are what is under way.
    _spawning = StartSequence(OnGenVechicle());
}

engine::Sequence Level::OnGenVechicle() {
    std::vector<int> allIds(TQConfig::nMaxVehicle);
    std::iota(allIds.begin(), allIds.end(), 0);
    // Vehicle numbers run from 0 to nMaxVehicle - 1. The chosen ones differ from each other as
    // long as there are no more people than vehicles.
    const std::vector<int> ids = ChooseSet(NpcCount(), allIds);
    // A car per person: spawn points without a person, or people without a spawn point, are
    // left out (the first-frame step has logged the mismatch).
    for (size_t i = 0; i < ChildCount(_tmVehiclePos) && i < ids.size() && i < _npcList.size();
         ++i) {
        if (Closing()) co_return;
        if (Vehicle* car = Vehicle::OnCreate(ids[i])) {
            PlaceAt(*car, *_tmVehiclePos->child(i));
            car->StandOnLand();
            _vehicleList.emplace_back(car);
            if (_npcList[i]) _npcList[i]->vehicle = car;
        }
        co_await engine::Wait(kSpawnInterval);
    }
}

bool Level::Closing() const {
    // The level goes at the end of this frame; a person or car spawned now would outlive it.
    return object().destroyPending();
}

// References to objects already gone are skipped. Clearing the lists brings NpcCount back to 0.
void Level::OnDeleteNpc() {
    for (const auto& npc : _npcList)
        if (npc) engine::Destroy(&npc->object());
    _npcList.clear();
    for (const auto& car : _vehicleList)
        if (car) engine::Destroy(&car->object());
    _vehicleList.clear();
}

void Level::OnReGenNpc() {
    // A spawning still under way would go on beside the new one and double the people.
    StopSequence(_spawning);
    // Must come before the new sequence, which adds to the lists: old entries would be counted as
    // people and shift the pairing with cars.
    OnDeleteNpc();
    _spawning = StartSequence(OnGenNpc());
}

// Walks the input from the back and takes each entry with the chance k / m, places still open over
// entries still to see. For 2 out of 4, the last entry has 2/4; if taken, the next has 1/3,
// otherwise 2/3. Once k equals m the chance is 1, so the places are always filled. Asked for 5 out
// of 3, the chance stays above 1: the entries fill slots 2 to 4, and slots 0 and 1 keep their 0.
std::vector<int> Level::ChooseSet(int numRequired, const std::vector<int>& vehicleIDs) {
    // A negative request gives an empty result.
    std::vector<int> result(static_cast<size_t>(std::max(numRequired, 0)), 0);
    int k = static_cast<int>(result.size());
    for (int m = static_cast<int>(vehicleIDs.size()); m >= 1 && k > 0; --m) {
        const float p = static_cast<float>(k) / static_cast<float>(m);
        if (engine::Random::Value() <= p) {
            --k;
            // Filling from the last slot down keeps the input order, as the walk also runs
            // backwards.
            result[static_cast<size_t>(k)] = vehicleIDs[static_cast<size_t>(m - 1)];
        }
    }
    return result;
}
