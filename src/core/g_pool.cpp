#include "core/g_pool.h"

#include <algorithm>

#include "core/g_pool_res_id.h"
#include "platform/assets/template_store.h"

using engine::SceneObject;

SceneObject* GPool::Add(const std::string& strResID, SceneObject* tmParent, bool show) {
    SceneObject* go = _Dequeue();
    if (!go) go = _Copy(strResID);
    if (!go) return nullptr;
    go->SetParent(tmParent, true);
    go->SetActive(show);
    return go;
}

void GPool::PreLoad(const std::string& strResID, SceneObject* tmParent) {
    if (SceneObject* go = _Copy(strResID)) _Park(*go, tmParent);
}

void GPool::Delete(SceneObject* go, SceneObject* tmParent) {
    if (go) _Park(*go, tmParent);
}

void GPool::Destroy() {
    while (!m_queueFree.empty()) {
        if (m_queueFree.front()) engine::Destroy(m_queueFree.front().get());
        m_queueFree.pop_front();
    }
}

SceneObject* GPool::_Dequeue() {
    while (!m_queueFree.empty()) {
        engine::Ref<SceneObject> entry = m_queueFree.front();
        m_queueFree.pop_front();
        // An object destroyed this frame still exists until the frame ends; handing it out
        // would give the caller an object that vanishes under it.
        if (entry && !entry->destroyPending()) return entry.get();
    }
    return nullptr;
}

SceneObject* GPool::_Copy(const std::string& strResID) {
    auto t = engine::TemplateStore::Load(strResID);
    if (!t) return nullptr;
    // At the template's own place, with no parent; the caller moves it.
    SceneObject* go = engine::TemplateStore::Instantiate(*t, nullptr);
    if (!go) return nullptr;
    auto* mark = go->GetComponent<GPoolResID>();
    if (!mark) mark = go->AddComponent<GPoolResID>();
    mark->id(strResID);
    return go;
}

void GPool::_Park(SceneObject& go, SceneObject* tmParent) {
    go.SetParent(tmParent, true);
    go.SetActive(false);
    // Queued twice, one object would be handed out to two callers.
    const bool queued = std::any_of(m_queueFree.begin(), m_queueFree.end(),
                                    [&](const engine::Ref<SceneObject>& e) { return e == &go; });
    if (!queued) m_queueFree.emplace_back(&go);
}
