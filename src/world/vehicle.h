// The car of one person: parked at its spawn point (on the nearest land when the point lies
// over the water) until the person leaves. Then, on an island with roads, it pulls away (or
// backs out) onto the nearest road, drives along it, speeding up on the bridge once off the
// land, and disappears at the road's end or once it is off the land and out of the main
// camera's sight. On an island without a road it
// drives ahead for about ten seconds and disappears, turning where the land ends ahead so it
// never drives into the sea.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/component.h"
#include "platform/time/sequence.h"

class Vehicle : public engine::Component {
  public:
    static constexpr float kStartDelay = 0.2f;  // seconds before the car pulls away
    static constexpr float kSpeed = 3.0f;       // units per second along its facing
    static constexpr float kDriveSeconds = 10.0f;
    static constexpr float kLookAhead = 2.5f;       // how far ahead a driver looks for land
    static constexpr float kTurnRate = 120.0f;      // degrees per second
    static constexpr float kLandSearch = 6.0f;      // how far a parked car is moved onto land
    static constexpr float kRoadTurnRate = 150.0f;  // degrees per second, following a road
    static constexpr float kReach = 1.5f;           // a road's point is passed this near
    static constexpr float kReverseShare = 0.5f;    // backing out goes at half speed
    static constexpr float kMostSeconds = 60.0f;    // a car still driving then is taken away
    static constexpr float kBridgeSpeed = 9.0f;     // units per second off the land
    static constexpr float kSpeedUp = 3.0f;         // units per second, each second

    // Copies the template "Vehicle/Vehicle {id}" into the scene at the template's placement.
    // Nothing (and one log line) when there is no such template or it lacks a Vehicle.
    static Vehicle* OnCreate(int id);

    // Starts the drive-off.
    void OnMove();
    // Moves a car parked over the water onto the nearest land.
    void StandOnLand();

    float time() const { return _time; }
    // The points the car drives through on its way out; empty without a road.
    const std::vector<glm::vec3>& route() const { return _route; }

  private:
    engine::Sequence OnCarMoving();
    // Turns the car away from the end of the land ahead; false when it cannot go on.
    bool KeepOnLand(float dt);
    // One frame along the road; false once the car has gone (the end, or out of sight).
    bool FollowRoad(float dt);
    bool OutOfSight() const;

    float _time = 0.0f;
    std::vector<glm::vec3> _route;
    size_t _next = 0;  // the route's point the car heads for
    float _speed = kSpeed;
};
