// Base of every window of the conversation and the HUD (bubbles, picker, meter, result, likes
// counter, guide).
//
//   class SelectTalk : public TQUIBase<SelectTalk> {
//   public:
//       static SelectTalk* OnCreate();          // copies "UI/SelectTalk" under a layer
//       void StepEnable() override {
//           TQUIBase::StepEnable();              // the base's enable step always runs first
//           ...
//       }
//   };
//
// `Inst()` finds a shown window of the type and never creates one. `OnClose()` switches the UI
// blur off and destroys the window at the end of the frame. While a window is shown, the
// objects in `m_listHide` are hidden; they are shown again when it goes away.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace tq_ui {
// Installs what closing a window does to the UI blur (the UI root switches its blur camera
// off) and returns the hook it replaces; with none installed closing leaves the blur alone.
std::function<void()> SetBlurOffHook(std::function<void()> hook);
// Calls the installed blur-off hook, if any.
void SwitchBlurOff();
// Copies the window template `key` under `parent` and returns the copy, or nothing when no
// template has that key (which the template store reports once per key).
engine::SceneObject* CopyWindowTemplate(const std::string& key, engine::SceneObject* parent);
// Logs that the copy of `key` carries no window of the expected type, and removes the copy.
void DiscardWrongWindow(const std::string& key, engine::SceneObject* copy);
}  // namespace tq_ui

template <class T>
class TQUIBase : public engine::Component {
  public:
    // The cached window while it lives (also while hidden); else one found on an active
    // object of the loaded scenes, which becomes the cached one; else none.
    static T* Inst() {
        if (!g_Instance) g_Instance = engine::Ref<T>(engine::SceneManager::FindComponent<T>());
        return g_Instance.get();
    }

    // Mutes or unmutes the audio sources gathered at creation, in order.
    void sfxMute(bool value) {
        for (auto& source : m_audioSource)
            if (source) source->mute = value;
    }

    // Gathers the audio sources of the window and its active children.
    void StepCreate() override {
        m_audioSource.clear();
        for (engine::AudioSource* s :
             object().template GetComponentsInChildren<engine::AudioSource>(false))
            m_audioSource.emplace_back(s);
    }

    // Hide pass: hides every listed object that is shown; drops the gone and the already
    // hidden ones, so the list keeps exactly what this window hid.
    void StepEnable() override {
        for (size_t i = m_listHide.size(); i-- > 0;) {
            engine::SceneObject* o = m_listHide[i].get();
            if (!o || !o->activeSelf())
                m_listHide.erase(m_listHide.begin() + static_cast<std::ptrdiff_t>(i));
            else
                o->SetActive(false);
        }
    }

    // Show pass: shows again what the hide pass hid, then forgets it.
    void StepDisable() override {
        for (auto& entry : m_listHide)
            if (entry) entry->SetActive(true);
        m_listHide.clear();
    }

    virtual void OnClose() {
        tq_ui::SwitchBlurOff();
        engine::Destroy(&object());
    }

  protected:
    // The window-creation pattern: copy `key` under `parent` and take the window of the copy.
    // Its create and enable steps have run when this returns.
    static T* CopyWindow(const std::string& key, engine::SceneObject* parent) {
        engine::SceneObject* copy = tq_ui::CopyWindowTemplate(key, parent);
        if (!copy) return nullptr;
        T* window = copy->template GetComponent<T>();
        if (!window) tq_ui::DiscardWrongWindow(key, copy);
        return window;
    }

    std::vector<engine::Ref<engine::SceneObject>> m_listHide;

  private:
    static inline engine::Ref<T> g_Instance;
    std::vector<engine::Ref<engine::AudioSource>> m_audioSource;
};
