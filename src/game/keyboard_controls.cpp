/*
 * Turns key presses into the clicks and calls of the game screen. Run offers the keys in a fixed
 * order: Escape, then J, then an open journal. Only with no window there and the frame loop not
 * paused do the line picker, the result and the steering get them. The highlight is kept between
 * frames as an index into the picker's visible buttons, not into its full list.
 */
#include "game/keyboard_controls.h"

#include "game/game_manager.h"
#include "game/interview_result.h"
#include "game/journal_window.h"
#include "game/player.h"
#include "game/select_talk.h"
#include "game/settings_window.h"
#include "platform/assets/component_registry.h"
#include "platform/input/keyboard.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

TALKISLE_COMPONENT(KeyboardControls);

using engine::Key;
using engine::Keyboard;

namespace {

// After the pointers and the keys, before the game's own input handlers.
constexpr int kPriority = -50;
constexpr engine::Color kHighlightTint{1.0f, 0.9f, 0.62f, 1.0f};

bool PickKey() {
    return Keyboard::Pressed(Key::Enter) || Keyboard::Pressed(Key::Space);
}

engine::Button* Shown(const engine::Ref<engine::Button>& b) {
    return b && b->object().activeInHierarchy() ? b.get() : nullptr;
}

}  // namespace

// Covers destruction while still registered, since the frame loop would otherwise go on calling a
// dead object.
KeyboardControls::~KeyboardControls() {
    if (_registered) engine::FrameLoop::Remove(this);
}

void KeyboardControls::StepEnable() {
    if (_registered) return;
    engine::FrameLoop::Add(engine::Phase::Input, this, kPriority);
    _registered = true;
}

void KeyboardControls::StepDisable() {
    if (!_registered) return;
    engine::FrameLoop::Remove(this);
    _registered = false;
}

void KeyboardControls::Run(engine::Phase) {
    if (Keyboard::Pressed(Key::Escape)) {
        if (JournalWindow* journal = JournalWindow::Shown())
            journal->OnBack();
        else if (SettingsWindow* settings = SettingsWindow::Shown())
            settings->OnBack();
        else
            SettingsWindow::OnCreate();
        // Ends this frame's handling, so the window just opened or closed does not also act on
        // other keys of the same frame.
        return;
    }
    // J opens the journal over the world, and closes it again.
    if (Keyboard::Pressed(Key::J) && !SettingsWindow::Shown()) {
        if (JournalWindow* journal = JournalWindow::Shown())
            journal->OnBack();
        else
            JournalWindow::OnCreate();
        return;
    }
    if (JournalWindow* journal = JournalWindow::Shown()) return Journal(*journal);
    if (SettingsWindow::Inst() || JournalWindow::Inst() || engine::FrameLoop::Paused()) return;

    if (SelectTalk* picker = SelectTalk::Inst()) Picker(*picker);
    if (InterviewResult* result = InterviewResult::Inst(); result && PickKey())
        if (auto* collect = result->object().GetComponentInChildren<engine::Button>())
            collect->Click();
    // Handed over on every frame that gets here, not just on a press, so letting go of the keys
    // reaches the player too.
    if (Player* pc = GameManager::Inst()->Pc.get()) pc->OnKeyboardSteer(Keyboard::Steering());
}

void KeyboardControls::Journal(JournalWindow& journal) {
    const bool up = Keyboard::Pressed(Key::Up) || Keyboard::Pressed(Key::W);
    const bool down = Keyboard::Pressed(Key::Down) || Keyboard::Pressed(Key::S);
    // Up and down pressed in the same frame cancel out.
    if (up != down) journal.ScrollCards(down ? 1 : -1);
}

void KeyboardControls::Picker(SelectTalk& picker) {
    // A different picker starts again at its first line, with no highlight drawn until a key moves
    // it.
    if (_picker.get() != &picker) {
        _picker = engine::Ref<SelectTalk>(&picker);
        _highlight = 0;
        _shown = false;
    }
    std::vector<engine::Button*> shown;
    for (const auto& b : picker.BtnList)
        if (engine::Button* button = Shown(b)) shown.push_back(button);
    if (shown.empty()) return;

    constexpr Key kDigits[] = {Key::Digit1, Key::Digit2, Key::Digit3};
    // Digits count places in the full list, so 3 stays the third button even while the second is
    // hidden. A digit whose button is hidden does nothing.
    for (size_t i = 0; i < 3; ++i)
        if (Keyboard::Pressed(kDigits[i]) && i < picker.BtnList.size())
            if (engine::Button* b = Shown(picker.BtnList[i])) return b->Click();

    const bool up = Keyboard::Pressed(Key::Up) || Keyboard::Pressed(Key::W);
    const bool down = Keyboard::Pressed(Key::Down) || Keyboard::Pressed(Key::S);
    if (up || down) {
        // Moving up adds size - 1 because the index is unsigned and must not go below 0. With
        // three lines, up from 0 gives (0 + 2) % 3 = 2, and down from 2 gives 3 % 3 = 0.
        _highlight = (_highlight + (down ? 1 : shown.size() - 1)) % shown.size();
        _shown = true;
    }
    // Fewer lines may be visible than when the highlight last moved: with two left, 2 becomes 1.
    // Without this the pick below could read past the end.
    _highlight = std::min(_highlight, shown.size() - 1);
    if (_shown) ShowHighlight(picker);
    if (PickKey()) shown[_highlight]->Click();
}

void KeyboardControls::ShowHighlight(SelectTalk& picker) {
    size_t i = 0;
    for (const auto& b : picker.BtnList) {
        engine::Button* button = Shown(b);
        if (!button) continue;
        if (engine::Graphic* g = button->targetGraphic.get(); g && !button->pressed())
            g->tint = i == _highlight ? kHighlightTint : engine::Color::White();
        // Counts visible buttons only, to match how Picker numbers the highlight.
        ++i;
    }
}
