// The on-screen joystick of joystick steering. Its drags and releases drive the player: a drag
// past a tenth of the ring's radius sets the player running, a release stops it; during an
// interview the stick ignores the finger altogether and lets presses through to the windows
// above the world.
#pragma once

#include "platform/input/on_screen_joystick.h"
#include "platform/time/sequence.h"

class SteeringJoystick : public engine::OnScreenJoystick {
  public:
    static constexpr float kRunThreshold = 0.1f;  // input length that starts a run

    void StepEnable() override;

  protected:
    bool OnStickDrag(const glm::vec2& rawInput) override;
    void OnStickRelease() override;

  private:
    // Keeps the stick's press area off while the player is in an interview.
    engine::Sequence WatchInterview();
};
