// Desktop keys for the in-game screen: arrows and WASD steer as the stick does; in the line
// picker 1, 2 and 3 pick the lines and the final question, Up/Down (W/S) move the highlight
// and Enter or Space picks the highlighted line; Enter or Space also collects a result;
// Escape (Back on a phone) opens the settings or closes the window on top (journal or
// settings); J opens or closes the jobs journal, whose cards Up/Down (W/S) scroll by one.
//
// It reads the keys in the input phase of every frame, paused ones included, so Escape still
// closes a window while the world stands still.
#pragma once

#include <cstddef>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/frame_loop.h"

class JournalWindow;
class SelectTalk;

class KeyboardControls : public engine::Component, public engine::FrameSystem {
  public:
    ~KeyboardControls() override;
    void StepEnable() override;
    void StepDisable() override;
    void Run(engine::Phase phase) override;

    // The picker's line that Enter or Space picks (0 until moved).
    size_t highlight() const { return _highlight; }

  private:
    void Journal(JournalWindow& journal);
    void Picker(SelectTalk& picker);
    void ShowHighlight(SelectTalk& picker);

    engine::Ref<SelectTalk> _picker;  // the picker the highlight belongs to
    size_t _highlight = 0;
    bool _shown = false;  // the highlight is drawn once a key moved it
    bool _registered = false;
};
