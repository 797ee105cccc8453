// The frame system behind Physics: the list of running colliders and the contact pairs of the
// last step. Internal to the physics module.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/ref.h"
#include "platform/time/frame_loop.h"

namespace engine {

class PhysicsWorld : public FrameSystem {
  public:
    // The world, registered with the frame loop on first use.
    static PhysicsWorld& Get();

    void Register(Collider& c);
    void Unregister(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);

    void Run(Phase) override { Step(); }
    void Reset() override;
    void Step();

    const std::vector<Collider*>& colliders() const { return colliders_; }
    size_t contactCount() const { return previous_.size(); }
    // The group a collider belongs to for contacts: its rigid body, else its object.
    static const void* GroupOf(const Collider& c);

  private:
    struct Pair {
        uint64_t key;
        Collider* a;
        Collider* b;
    };
    const void* groupOf(Collider& c);
    void refreshBounds();
    void chooseAxis();
    void sortAlongAxis(bool full);
    void findPairs();
    void dispatch(Collider& self, Collider& other, uint32_t selfId, uint32_t otherId);

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;  // running rigid bodies
    std::vector<Pair> current_;
    std::vector<uint64_t> previous_;  // sorted pair keys of the last step
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entering_;
    int axis_ = 0;  // 0 = x, 2 = z
    uint32_t nextId_ = 1;
    uint64_t stepCount_ = 0;
    bool registered_ = false;
};

}  // namespace engine
