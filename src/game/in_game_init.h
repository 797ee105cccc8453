// Starts the in-game scene: loads the player profile if this run has not yet, switches the
// managers on in the order their start-up needs (the UI root first, whose layers the game
// flow reads), and opens the likes counter.
#pragma once

#include "platform/scene/component.h"

class InGameInit : public engine::Component {
  public:
    void StepCreate() override;
};
