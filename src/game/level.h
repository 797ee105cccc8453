// One island level: a copy of a level template with spawn points for the player, the people
// and their cars. Before its first frame it places the player, then spawns one person per
// person spawn point and afterwards one car per vehicle spawn point, 0.1 s apart.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

class Npc;
class Vehicle;

class Level : public engine::Component {
  public:
    static constexpr float kSpawnInterval = 0.1f;

    // Chooses the level number from the profile (at random past the last hand-made level,
    // never the one just played), records it as the current level and copies its template.
    static Level* OnCreate();

    // People spawned for this level, sent away or not.
    int NpcCount() const { return static_cast<int>(_npcList.size()); }
    // Destroys every person and every car of the level.
    void OnDeleteNpc();
    // Destroys them all and spawns them again at the same points (a spawning still under way
    // stops first).
    void OnReGenNpc();

    void StepFirstFrame() override;

    const std::vector<engine::Ref<Npc>>& npcList() const { return _npcList; }
    const std::vector<engine::Ref<Vehicle>>& vehicleList() const { return _vehicleList; }

    // Picks `numRequired` distinct entries of `vehicleIDs` at random, kept in input order.
    // Asking for more than there are takes all and leaves the leading extra slots at 0.
    static std::vector<int> ChooseSet(int numRequired, const std::vector<int>& vehicleIDs);

  private:
    engine::Sequence OnGenNpc();
    // Spelt so on purpose (docs/names.md).
    engine::Sequence OnGenVechicle();
    engine::SceneObject* FindSpawnContainer(const char* name) const;
    // The game flow has destroyed the level this frame: the spawning stops.
    bool Closing() const;

    std::vector<engine::Ref<Npc>> _npcList;
    std::vector<engine::Ref<Vehicle>> _vehicleList;
    engine::Ref<engine::SceneObject> _tmNpcPos;
    engine::Ref<engine::SceneObject> _tmPlayerPos;
    engine::Ref<engine::SceneObject> _tmVehiclePos;
    // The person or the car spawning sequence under way, or one that has ended.
    engine::SequenceHandle _spawning;
};
