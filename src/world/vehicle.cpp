#include "world/vehicle.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/assets/component_registry.h"
#include "platform/physics/physics.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "world/template_copy.h"

TALKISLE_COMPONENT(Vehicle);

Vehicle* Vehicle::OnCreate(int id) {
    return CopyTemplateWith<Vehicle>(fmt::format("Vehicle/Vehicle {}", id), "Vehicle");
}

void Vehicle::OnMove() {
    StartSequence(OnCarMoving());
}

engine::Sequence Vehicle::OnCarMoving() {
    co_await engine::Wait(kStartDelay);
    // The count starts at one frame's length and is tested before it grows.
    _time = engine::Time::deltaTime();
    while (_time < kDriveSeconds) {
        const float dt = engine::Time::deltaTime();
        _time += dt;
        if (KeepOnLand(dt)) transform().translate(transform().forward() * (kSpeed * dt));
        co_await engine::NextFrame();
    }
    object().SetActive(false);
}

bool Vehicle::KeepOnLand(float dt) {
    float y;
    const glm::vec3 at = transform().position();
    // A car that does not stand on the island (a test stage, a level without ground) drives
    // straight on.
    if (!engine::Physics::GroundBelow(at, y, &object())) return true;
    auto landAhead = [&](float yaw) {
        const glm::vec3 dir = engine::math::Yaw(yaw) * transform().forward();
        float groundY;
        return engine::Physics::GroundBelow(at + dir * kLookAhead, groundY, &object());
    };
    if (landAhead(0.0f)) return true;
    // The land ends ahead: turn the nearer way that stays on it, as fast as a car turns.
    for (float turn = 20.0f; turn <= 180.0f; turn += 20.0f)
        for (float side : {1.0f, -1.0f})
            if (landAhead(turn * side)) {
                const float step = std::min(turn, kTurnRate * dt);
                transform().setRotation(engine::math::Yaw(step * side) * transform().rotation());
                return true;
            }
    return false;  // nowhere to go: it waits where it is
}

void Vehicle::StandOnLand() {
    float y;
    const glm::vec3 at = transform().position();
    if (engine::Physics::GroundBelow(at, y, &object())) return;
    // A spawn point over the water: the nearest land around it, in widening rings.
    for (float r = 0.5f; r <= kLandSearch; r += 0.5f)
        for (int i = 0; i < 16; ++i) {
            const glm::vec3 p =
                at + engine::math::Yaw(22.5f * static_cast<float>(i)) * glm::vec3(0.0f, 0.0f, r);
            if (engine::Physics::GroundBelow(p, y, &object())) {
                transform().setPosition({p.x, y, p.z});
                return;
            }
        }
}
