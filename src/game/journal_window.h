// The jobs journal, opened by its button on the HUD: a card for every job of the job table,
// the heard ones with their line and the island where they were first heard, the others as
// "???", and how many of them have been heard ("9 of 42"). The cards scroll by a drag, or by
// Up/Down (W/S) on a keyboard. As the settings window, it stands the world still while open
// and closes with its button, a tap outside the panel, or Escape/Back.
#pragma once

#include <vector>

#include "game/pausing_window.h"
#include "platform/scene/ref.h"

namespace engine {
class GridLayoutGroup;
class ScrollView;
}  // namespace engine

struct JournalEntry;

class JournalWindow : public PausingWindow<JournalWindow> {
  public:
    // Opens the journal over everything on the canvas, or gives the one already open.
    static JournalWindow* OnCreate();

    // Lays out a card per job as the profile has them, and pauses the world.
    void Bind();
    // Back or Escape closes the journal.
    void OnBack() { OnClose(); }
    // Scrolls by `cards` cards, down the list when positive, as far as the list goes.
    void ScrollCards(int cards);

    // The cards in table order.
    const std::vector<engine::Ref<engine::SceneObject>>& cards() const { return _cards; }
    engine::ScrollView* scrollView() const { return _scroll.get(); }

  private:
    void AddCard(const JournalEntry& entry, size_t position);
    float CardStep() const;

    engine::Ref<engine::ScrollView> _scroll;
    engine::Ref<engine::GridLayoutGroup> _grid;
    std::vector<engine::Ref<engine::SceneObject>> _cards;
};

// The journal button on the HUD.
class JournalButton : public WindowButton<JournalWindow> {};
