// The car of one person: parked at its spawn point (on the nearest land when the point lies
// over the water) until the person leaves, then it drives ahead for about ten seconds and
// disappears, turning where the island's land ends ahead so it never drives into the sea.
#pragma once

#include "platform/scene/component.h"
#include "platform/time/sequence.h"

class Vehicle : public engine::Component {
  public:
    static constexpr float kStartDelay = 0.2f;  // seconds before the car pulls away
    static constexpr float kSpeed = 3.0f;       // units per second along its facing
    static constexpr float kDriveSeconds = 10.0f;
    static constexpr float kLookAhead = 2.5f;   // how far ahead a driver looks for land
    static constexpr float kTurnRate = 120.0f;  // degrees per second
    static constexpr float kLandSearch = 6.0f;  // how far a parked car is moved onto land

    // Copies the template "Vehicle/Vehicle {id}" into the scene at the template's placement.
    // Nothing (and one log line) when there is no such template or it lacks a Vehicle.
    static Vehicle* OnCreate(int id);

    // Starts the drive-off.
    void OnMove();
    // Moves a car parked over the water onto the nearest land.
    void StandOnLand();

    float time() const { return _time; }

  private:
    engine::Sequence OnCarMoving();
    // Turns the car away from the end of the land ahead; false when it cannot go on.
    bool KeepOnLand(float dt);

    float _time = 0.0f;
};
