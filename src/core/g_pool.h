// The free queue of one template: objects copied from it are parked here, hidden, instead of
// being destroyed, and handed out again (oldest first) before any new copy is made.
//
//   SceneObject* car = pool.Add("Vehicle/Vehicle 3", parent, true);
//   ...
//   pool.Delete(car, parkingParent);
#pragma once

#include <deque>
#include <string>

#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

class GPool {
  public:
    // A parked object, or else a new copy of the template marked with a GPoolResID of the key;
    // moved under `tmParent` (nullptr: a root of its scene) keeping its world position and
    // rotation, and shown or hidden by `show`. Nothing when the queue is empty and no template
    // has that key.
    engine::SceneObject* Add(const std::string& strResID, engine::SceneObject* tmParent, bool show);
    // Copies one object of the template and parks it under `tmParent`; nothing for an unknown
    // key.
    void PreLoad(const std::string& strResID, engine::SceneObject* tmParent);
    // Parks `go` under `tmParent`: moved there keeping its world position, hidden, appended to
    // the queue. An object already parked here only moves and hides; it is queued once.
    void Delete(engine::SceneObject* go, engine::SceneObject* tmParent);
    // Empties the queue, destroying every parked object that is still live. The pool stays
    // usable.
    void Destroy();

    // Parked entries, oldest first (entries whose objects were destroyed included).
    const std::deque<engine::Ref<engine::SceneObject>>& queueFree() const { return m_queueFree; }

  private:
    // Takes entries from the front until one is usable: live and not being destroyed.
    engine::SceneObject* _Dequeue();
    // A new copy of the template, marked with its key; nothing for an unknown key.
    static engine::SceneObject* _Copy(const std::string& strResID);
    void _Park(engine::SceneObject& go, engine::SceneObject* tmParent);

    std::deque<engine::Ref<engine::SceneObject>> m_queueFree;
};
