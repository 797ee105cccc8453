/*
 * Window helpers that copy a window's template, log and destroy a copy lacking the expected
 * component, and call a replaceable hook for switching the blur off.
 */
#include "core/tq_ui_base.h"

#include <utility>

#include "platform/assets/template_store.h"
#include "platform/device/log.h"

namespace tq_ui {

namespace {
std::function<void()>& blurOffHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

std::function<void()> SetBlurOffHook(std::function<void()> hook) {
    return std::exchange(blurOffHook(), std::move(hook));
}

void SwitchBlurOff() {
    // Calling an empty std::function throws, so the hook is tested first.
    if (blurOffHook()) blurOffHook()();
}

engine::SceneObject* CopyWindowTemplate(const std::string& key, engine::SceneObject* parent) {
    return engine::TemplateStore::Copy(key, parent);
}

void DiscardWrongWindow(const std::string& key, engine::SceneObject* copy) {
    engine::Log::Errorf("window template \"{}\" has no window component of the expected type", key);
    engine::Destroy(copy);
}

}  // namespace tq_ui
