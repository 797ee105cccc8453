/*
 * Routes pooled objects by template key: taking one finds or creates the key's pool, while
 * returning one reads the key from the marker on the object itself. Preloads run as a sequence
 * spread over frames, which can finish by calling one hook shared by the whole program.
 */
#include "core/g_pool_manager.h"

#include <utility>

#include "core/g_pool_res_id.h"
#include "platform/assets/component_registry.h"
#include "platform/scene/scene.h"

TALKISLE_COMPONENT(GPoolManager);

namespace {
std::function<void()>& preloadHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

std::function<void()> GPoolManager::SetPreloadHook(std::function<void()> hook) {
    return std::exchange(preloadHook(), std::move(hook));
}

engine::SceneObject* GPoolManager::Add(const std::string& strResID, engine::SceneObject* tmParent,
                                       bool show) {
    return _Pool(strResID).Add(strResID, tmParent, show);
}

void GPoolManager::PreLoad(const std::string& strResID, int nCount, bool fromLoading) {
    StartSequence(OnPreloading(&_Pool(strResID), strResID, nCount, fromLoading));
}

void GPoolManager::Delete(engine::SceneObject* go) {
    if (!go) return;
    auto* mark = go->GetComponent<GPoolResID>();
    if (!mark) return;
    // Looked up with FindPool rather than _Pool, which would create an empty pool for an unknown
    // key.
    if (GPool* pool = FindPool(mark->id())) pool->Delete(go, &object());
}

GPool* GPoolManager::FindPool(const std::string& strResID) {
    auto it = m_hashPool.find(strResID);
    return it == m_hashPool.end() ? nullptr : &it->second;
}

GPool& GPoolManager::_Pool(const std::string& strResID) {
    return m_hashPool[strResID];
}

// The key is taken by value because the sequence outlives the call that started it, and the
// caller's string may be gone by the next frame.
engine::Sequence GPoolManager::OnPreloading(GPool* pool, std::string strResID, int nCount,
                                            bool fromLoading) {
    for (int i = 0; i < nCount; ++i) {
        pool->PreLoad(strResID, &object());
        co_await engine::NextFrame();
    }
    // The hook is looked up only now, so one installed or replaced while the copies were being
    // made is the one called.
    if (fromLoading && preloadHook()) preloadHook()();
}
