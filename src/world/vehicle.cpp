#include "world/vehicle.h"

#include <fmt/format.h>

#include "platform/assets/component_registry.h"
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
        transform().translate(transform().forward() * (kSpeed * dt));
        co_await engine::NextFrame();
    }
    object().SetActive(false);
}
