/*
 * Maintains a tree in which each node is held by one unique_ptr, and caches on each node whether
 * it is effectively active. Reparenting takes that pointer out of the old parent or scene and
 * gives it to the new one; on the child side, detachChild and adoptChild also mark the transform
 * changed and refresh the cached flag. Component steps are left to Lifecycle, called once the tree
 * and flags are settled.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/device/trace.h"
#include "platform/scene/lifecycle.h"
#include "platform/scene/scene.h"

namespace engine {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() {
    // Children go last to first, then this object's components.
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

void SceneObject::refreshActive() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the subtree below already agrees
    // Stored before the loop because each child reads this flag through parent_.
    activeInHierarchy_ = now;
    for (const auto& c : children_) c->refreshActive();
}

void SceneObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = value;
    refreshActive();
    // Under an inactive parent the effective state is false before and after, so no component
    // steps are due.
    if (!parentActive) return;
    if (value)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

SceneObject* SceneObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view p) const {
    const SceneObject* cur = this;
    while (!p.empty() && cur) {
        size_t slash = p.find('/');
        std::string_view part = p.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
        // "Viewport/Content" leaves "Content" for the second pass, which empties p and ends the
        // loop. The first child with a matching name is taken without backtracking, so a later
        // namesake is never searched.
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject* c) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [c](const auto& p) { return p.get() == c; });
    if (it == children_.end()) return nullptr;
    // Ownership moves out first; erasing a slot that still held the object would destroy it.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    owned->transform.markChanged();
    owned->refreshActive();
    return owned;
}

void SceneObject::adoptChild(std::unique_ptr<SceneObject> c) {
    c->parent_ = this;
    c->scene_ = nullptr;
    c->transform.markChanged();
    c->refreshActive();
    children_.push_back(std::move(c));
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_ && (newParent || scene_)) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // State, pose and scene are read before detaching, which clears parent_ and recomputes the
    // flag as for a root.
    const bool wasActive = activeInHierarchy();
    const glm::vec3 worldPos = transform.position();
    const glm::quat worldRot = transform.rotation();

    Scene* home = scene();
    std::unique_ptr<SceneObject> self;
    if (parent_)
        self = parent_->detachChild(this);
    else if (home)
        self = home->DetachRoot(this);
    if (!self) return;

    if (newParent)
        newParent->adoptChild(std::move(self));
    else
        (home ? *home : SceneManager::Active()).AddRoot(std::move(self), false);

    // Only position and rotation are restored; the local scale stays, so a scaled parent changes
    // the world size.
    if (keepWorldPosition) {
        transform.setPosition(worldPos);
        transform.setRotation(worldRot);
    }
    // Comparing the end states skips the passing change while detached: a move between two active
    // parents runs no steps, one from active to inactive runs Deactivate once.
    const bool isActive = activeInHierarchy();
    if (isActive && !wasActive) Lifecycle::Activate(*this);
    if (!isActive && wasActive) Lifecycle::Deactivate(*this);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    components_.push_back(std::move(c));
    return components_.back().get();
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = AttachComponent(std::move(c));
    Lifecycle::ComponentAttached(*raw);
    return raw;
}

void SceneObject::removeComponent(Component* c) {
    // The list owns the component, so erasing it frees it; an unknown pointer changes nothing.
    std::erase_if(components_, [c](const auto& p) { return p.get() == c; });
}

void Destroy(SceneObject* o) {
    if (o) Lifecycle::QueueDestroy(*o);
}

void Destroy(Component* c) {
    if (c) Lifecycle::QueueDestroy(*c);
}

}  // namespace engine
