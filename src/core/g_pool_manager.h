// One object pool per template key, with the parked objects kept under the manager's own
// object (which survives scene loads, and so do they). A pool can be filled ahead, one copy
// per frame, and the end of such a preload reported to whoever installed the preload hook
// (the boot screen counts them).
//
//   SceneObject* car = GPoolManager::Inst()->Add("Vehicle/Vehicle 3", parent, true);
//   GPoolManager::Inst()->Delete(car);   // parked until the next Add of its key
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "core/g_pool.h"
#include "core/g_singleton_mono.h"
#include "platform/time/sequence.h"

class GPoolManager : public GSingletonMono<GPoolManager> {
  public:
    // Add of the key's pool, which is created on first use.
    engine::SceneObject* Add(const std::string& strResID, engine::SceneObject* tmParent, bool show);
    // Copies `nCount` objects of the template into its pool, one per frame, starting now; with
    // `fromLoading` the preload hook is called when the copies are done (at once for a count
    // of 0 or less).
    void PreLoad(const std::string& strResID, int nCount, bool fromLoading);
    // Parks `go` in the pool of the key its GPoolResID names, under this manager's object.
    // An object without a marker, or with a key that has no pool, stays as it is.
    void Delete(engine::SceneObject* go);

    // Installs what a preload made `fromLoading` calls when it is done, and returns the hook it
    // replaces; with none installed nothing is told.
    static std::function<void()> SetPreloadHook(std::function<void()> hook);

    // The pool of a key, or nothing before its first use.
    GPool* FindPool(const std::string& strResID);

  private:
    GPool& _Pool(const std::string& strResID);
    engine::Sequence OnPreloading(GPool* pool, std::string strResID, int nCount, bool fromLoading);

    // Node-based, so pools stay where they are while the preload sequences hold them.
    std::unordered_map<std::string, GPool> m_hashPool;
};
