// Scene objects: named nodes of the scene hierarchy that carry components.
//
// A parent owns its children; a scene owns its roots. An object is active in hierarchy when
// its own flag and every ancestor's are on. Destroying is deferred to the end of the frame;
// until then the object still counts as live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace engine {

class Scene;

class SceneObject : public Trackable {
  public:
    explicit SceneObject(std::string name = "GameObject");
    ~SceneObject() override;

    std::string name;
    std::string tag;
    int layer = 0;  // 0..31
    Transform transform{*this};

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date as objects are shown, hidden and moved, so asking costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; runs enable or disable steps of the subtree as needed.
    void SetActive(bool value);

    SceneObject* parent() const { return parent_; }
    Scene* scene() const;
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t index) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // Direct or nested child by name or slash path ("Viewport/Content"), active or not.
    SceneObject* FindChild(std::string_view path) const;
    // Slash path from the scene root, for logs and the trace.
    std::string path() const;
    // Moves under `newParent` (nullptr: a root of this object's scene).
    void SetParent(SceneObject* newParent, bool keepWorldPosition = true);

    // Adds a component; on an active object its create and enable steps run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    // Attaches without running any step; the template loader uses this before activation.
    Component* AttachComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    // This object first, then descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    bool destroyPending() const { return destroyPending_; }

    // Internal: used by scenes and the destroy flush.
    void setSceneRoot(Scene* s) { scene_ = s; }
    std::unique_ptr<SceneObject> detachChild(SceneObject* c);
    void adoptChild(std::unique_ptr<SceneObject> c);
    void markDestroyPending() { destroyPending_ = true; }
    void removeComponent(Component* c);

  private:
    // Brings the cached answer of this object and its subtree up to date.
    void refreshActive();

    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Deferred destroy of an object (with its subtree) or of a single component.
void Destroy(SceneObject* o);
void Destroy(Component* c);

namespace detail {
// Component types known not to convert to T, by the address of their type_info: whether a
// dynamic_cast succeeds depends only on the object's dynamic type and T, and a failed one is
// costly (the C++ runtime compares type names as strings), while scene searches mostly fail.
// Direct-mapped and per thread; a type seen under a second type_info object is only cast again.
template <class T>
struct CastMisses {
    static constexpr size_t kSlots = 64;
    static size_t Slot(const std::type_info* type) {
        return (reinterpret_cast<uintptr_t>(type) >> 4) & (kSlots - 1);
    }
    static inline thread_local const std::type_info* slots[kSlots] = {};
};
}  // namespace detail

template <class T>
T* SceneObject::GetComponent() const {
    using Misses = detail::CastMisses<T>;
    for (const auto& c : components_) {
        const Component& component = *c;  // typeid of a plain reference: no call inside it
        const std::type_info* type = &typeid(component);
        const size_t slot = Misses::Slot(type);
        if (Misses::slots[slot] == type) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
        Misses::slots[slot] = type;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_) {
        if (!includeInactive && !ch->activeSelf()) continue;
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto walk = [&](auto& self, const SceneObject& o) -> void {
        if (!includeInactive && !o.activeSelf()) return;
        for (const auto& c : o.components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : o.children_) self(self, *ch);
    };
    if (includeInactive || activeInHierarchy()) walk(walk, *this);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
