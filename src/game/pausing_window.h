// What the player's windows over the in-game screen (settings, journal) have in common: one
// copy at a time over everything on the canvas, the world standing still while it is open,
// and closing with a click sound that lets the world go on. A HUD button opens each of them.
//
//   class JournalWindow : public PausingWindow<JournalWindow> { ... };
//   JournalWindow* w = JournalWindow::Open("UI/Journal");   // or the one already open
//   class JournalButton : public WindowButton<JournalWindow> {};
#pragma once

#include "core/tq_ui_base.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"

namespace pausing_window {
// The canvas the windows open on; logs once per call that `what` cannot open without one.
engine::SceneObject* Canvas(const char* what);
// The UI click every control of these windows makes.
void Click();
// The button at `path` below `root`, or nothing with one line naming the window `key`.
engine::Button* FindButton(const engine::SceneObject& root, const char* key, const char* path);
// Pauses the frame loop unless something else already did; true when this call paused it.
bool Pause();
void Unpause();
}  // namespace pausing_window

template <class T>
class PausingWindow : public TQUIBase<T> {
  public:
    // The window that is open and not closing, if any.
    static T* Shown() {
        T* open = TQUIBase<T>::Inst();
        return open && !open->object().destroyPending() ? open : nullptr;
    }

    // Opens the window `key` over everything on the canvas, or gives the one already open.
    // The copy's `Bind()` runs once its controls have all been made (the window's own enable
    // step comes before its children's; its first-frame step would wait for the pause to end).
    static T* Open(const char* key) {
        if (T* open = Shown()) return open;
        engine::SceneObject* canvas = pausing_window::Canvas(key);
        if (!canvas) return nullptr;
        T* window = TQUIBase<T>::CopyWindow(key, canvas);
        if (window) window->Bind();
        return window;
    }

    // Lets the world go on if this window stopped it.
    void StepDisable() override {
        Resume();
        TQUIBase<T>::StepDisable();
    }

    // Closes without touching the blur: the window never switched it on.
    void OnClose() override {
        if (this->object().destroyPending()) return;
        pausing_window::Click();
        // Destroying waits for the end of a frame that runs, so the world goes on first.
        Resume();
        engine::Destroy(&this->object());
    }

  protected:
    void PauseWorld() { _pausedByUs = _pausedByUs || pausing_window::Pause(); }
    void Resume() {
        if (_pausedByUs) pausing_window::Unpause();
        _pausedByUs = false;
    }
    engine::Button* FindButton(const char* key, const char* path) const {
        return pausing_window::FindButton(this->object(), key, path);
    }

  private:
    bool _pausedByUs = false;
};

// A HUD button that opens the window `W` (through `W::OnCreate`) unless it is open already.
template <class W>
class WindowButton : public engine::Component {
  public:
    void StepCreate() override {
        // `template`: clang 14 (the browser build's) takes the call as dependent here.
        if (auto* b = this->object().template GetComponent<engine::Button>())
            b->onClick.Add(this, &WindowButton::OnOpen);
    }
    void OnOpen() {
        if (W::Shown()) return;
        pausing_window::Click();
        W::OnCreate();
    }
};
