// The car of one person: parked at its spawn point until the person leaves, then it drives
// straight ahead for about ten seconds and disappears.
#pragma once

#include "platform/scene/component.h"
#include "platform/time/sequence.h"

class Vehicle : public engine::Component {
  public:
    static constexpr float kStartDelay = 0.2f;  // seconds before the car pulls away
    static constexpr float kSpeed = 3.0f;       // units per second along its facing
    static constexpr float kDriveSeconds = 10.0f;

    // Copies the template "Vehicle/Vehicle {id}" into the scene at the template's placement.
    // Nothing (and one log line) when there is no such template or it lacks a Vehicle.
    static Vehicle* OnCreate(int id);

    // Starts the drive-off.
    void OnMove();

    float time() const { return _time; }

  private:
    engine::Sequence OnCarMoving();

    float _time = 0.0f;
};
