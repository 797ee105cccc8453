#include "world/vehicle.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/assets/component_registry.h"
#include "platform/camera/camera.h"
#include "platform/physics/physics.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "world/road.h"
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
    if (const Road* road = Road::Nearest(transform().position()))
        _route = road->RouteFrom(transform().position());
    _next = 0;
    for (;;) {
        const float dt = engine::Time::deltaTime();
        if (_route.empty()) {
            if (_time >= kDriveSeconds) break;
            _time += dt;
            if (KeepOnLand(dt)) transform().translate(transform().forward() * (kSpeed * dt));
        } else {
            _time += dt;
            if (!FollowRoad(dt)) break;
        }
        co_await engine::NextFrame();
    }
    object().SetActive(false);
}

bool Vehicle::FollowRoad(float dt) {
    const glm::vec3 at = transform().position();
    auto flatTo = [&](const glm::vec3& p) { return glm::vec3(p.x - at.x, 0.0f, p.z - at.z); };
    while (_next < _route.size() && glm::length(flatTo(_route[_next])) < kReach) ++_next;
    if (_next >= _route.size() || _time > kMostSeconds) return false;  // the road's end
    float groundY;
    const bool onLand = engine::Physics::GroundBelow(at, groundY, &object());
    if (!onLand && OutOfSight()) return false;
    if (!onLand) _speed = std::min(kBridgeSpeed, _speed + kSpeedUp * dt);
    // Turn towards the next point, as fast as a car turns; one that points away backs out.
    const glm::vec3 fwd = engine::math::Flatten(transform().forward());
    const float turn = std::remainder(
        engine::math::YawOf(flatTo(_route[_next])) - engine::math::YawOf(fwd), 360.0f);
    const bool reverse = std::abs(turn) > 90.0f;
    const float step = std::min(std::abs(turn), kRoadTurnRate * dt) * (turn < 0.0f ? -1.0f : 1.0f);
    transform().setRotation(engine::math::Yaw(step) * transform().rotation());
    const float speed = reverse ? -kSpeed * kReverseShare : _speed;
    transform().translate(engine::math::Flatten(transform().forward()) * (speed * dt));
    return true;
}

bool Vehicle::OutOfSight() const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return true;
    const glm::vec3 v = cam->WorldToViewportPoint(transform().position() + glm::vec3(0, 1, 0));
    constexpr float kMargin = 0.15f;  // a car's size beyond its middle
    return v.z <= 0.0f || v.x < -kMargin || v.x > 1.0f + kMargin || v.y < -kMargin ||
           v.y > 1.0f + kMargin;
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
