/*
 * Runs component steps in order (create, enable, first-frame, disable, destroy) and frees
 * destroyed objects. Activation and attachment lead to CreateAndEnable, which queues a component
 * for RunFirstFrameSteps; QueueDestroy only marks and lists, and FlushDestroyed later runs the
 * closing steps and releases ownership. The pending lists hold Refs, so an entry whose target has
 * been freed is skipped. State flags change before the step they cover, so a step that calls back
 * in here does not repeat itself.
 */
#include "platform/scene/lifecycle.h"

#include <algorithm>

#include "platform/device/log.h"
#include "platform/device/trace.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/time/sequence.h"

namespace engine {

namespace {
struct PendingLists {
    std::vector<Ref<Component>> firstFrame;
    std::vector<Ref<SceneObject>> objects;
    std::vector<Ref<Component>> components;
};
PendingLists& pending() {
    static PendingLists p;
    return p;
}

template <class F>
void forEachActiveObject(SceneObject& o, F&& f) {
    if (!o.activeSelf()) return;
    f(o);
    // Children can be added by steps; walk by index.
    for (size_t i = 0; i < o.childCount(); ++i) forEachActiveObject(*o.child(i), f);
}

template <class F>
void forEachComponent(SceneObject& o, F&& f) {
    // Steps may add components; walk by index over a stable count.
    const size_t n = o.components().size();
    for (size_t i = 0; i < n && i < o.components().size(); ++i) f(*o.components()[i]);
}
}  // namespace

void Lifecycle::ReportError(Component& c, const char* what, const std::string& message) {
    std::string where = c.object_ ? c.object_->path() : std::string("?");
    Log::Error(fmt::format("error in {} of {} ({}): {}", what, c.typeName(), where, message));
}

void Lifecycle::CreateAndEnable(Component& c) {
    // The Ref tells whether the create step freed the component, after which c must not be
    // touched.
    Ref<Component> alive(&c);
    if (!c.created_) {
        // Set before the call: a create step that hides and shows its own object comes back
        // through here and must not start again.
        c.created_ = true;
        Guarded(c, "create step", [&] { c.StepCreate(); });
        if (!alive) return;
    }
    // The create step may have hidden the object or switched the component off.
    if (c.enabled_ && !c.running_ && !c.destroyPending_ && c.object_->activeInHierarchy()) {
        c.running_ = true;
        // Queued at most once: a component disabled and enabled again before its first frame keeps
        // its one entry.
        if (!c.firstFrameDone_ && !c.firstFrameQueued_) {
            c.firstFrameQueued_ = true;
            pending().firstFrame.emplace_back(&c);
        }
        Guarded(c, "enable step", [&] { c.StepEnable(); });
    }
}

void Lifecycle::Disable(Component& c) {
    if (!c.running_) return;
    // Cleared first, so a disable step that hides its own object finds running_ false and returns
    // at once.
    c.running_ = false;
    Guarded(c, "disable step", [&] { c.StepDisable(); });
}

void Lifecycle::Activate(SceneObject& root) {
    if (!root.activeInHierarchy()) return;
    forEachActiveObject(root, [](SceneObject& o) {
        // Hiding a parent leaves a child's activeSelf true, so the walk still gets here and the
        // hierarchy flag decides.
        if (!o.activeInHierarchy()) return;  // a step hid it meanwhile
        forEachComponent(o, [&](Component& c) {
            if (o.activeInHierarchy()) CreateAndEnable(c);
        });
    });
}

void Lifecycle::Deactivate(SceneObject& root) {
    auto walk = [](auto& self, SceneObject& o) -> void {
        // Components of objects hidden on their own were already disabled.
        forEachComponent(o, [](Component& c) {
            Disable(c);
            Scheduler::StopOwnedBy(c, true);
        });
        for (size_t i = 0; i < o.childCount(); ++i)
            if (o.child(i)->activeSelf()) self(self, *o.child(i));
    };
    walk(walk, root);
}

void Lifecycle::ComponentAttached(Component& c) {
    if (c.object_->activeInHierarchy()) CreateAndEnable(c);
}

void Lifecycle::ComponentEnabledChanged(Component& c) {
    // Not attached yet: the flag is kept, and attaching honours it.
    if (!c.object_ || !c.object_->activeInHierarchy()) return;
    if (c.enabled_)
        CreateAndEnable(c);
    else
        Disable(c);
}

void Lifecycle::RunFirstFrameSteps() {
    auto& list = pending().firstFrame;
    // Components created during this phase get their step in the same phase.
    for (size_t i = 0; i < list.size(); ++i) {
        // A copy, since a step that enables another component can grow the list and move its
        // storage.
        Ref<Component> ref = list[i];
        if (!ref) continue;
        Component& c = *ref;
        if (c.firstFrameDone_) continue;
        if (!c.isActiveAndEnabled() || c.destroyPending_) {
            // Waits for its next enable.
            c.firstFrameQueued_ = false;
            continue;
        }
        // Marked before the step, so one that throws is logged and not retried.
        c.firstFrameDone_ = true;
        c.firstFrameQueued_ = false;
        Guarded(c, "first-frame step", [&] { c.StepFirstFrame(); });
    }
    list.clear();
}

size_t Lifecycle::PendingFirstFrameCount() {
    return pending().firstFrame.size();
}

void Lifecycle::QueueDestroy(SceneObject& o) {
    if (o.destroyPending()) return;
    o.markDestroyPending();
    pending().objects.emplace_back(&o);
}

void Lifecycle::QueueDestroy(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    pending().components.emplace_back(&c);
}

namespace {
// Goes parent before children. Components that were queued on their own have left the list by now,
// so their step does not repeat here.
void runDestroySteps(SceneObject& o) {
    for (const auto& c : o.components()) {
        Component& comp = *c;
        Scheduler::StopOwnedBy(comp, false);
        if (comp.created()) Lifecycle::Guarded(comp, "destroy step", [&] { comp.StepDestroy(); });
    }
    for (size_t i = 0; i < o.childCount(); ++i) runDestroySteps(*o.child(i));
}
}  // namespace

void Lifecycle::FlushDestroyed() {
    // Destroy steps may queue more destroys; loop until none are left.
    while (!pending().objects.empty() || !pending().components.empty()) {
        // The batch is moved out so that steps can queue into an empty list while this one is
        // walked. Components go before objects: when a component and its owner are both queued,
        // the component is removed here and the owner's walk no longer meets it.
        auto comps = std::move(pending().components);
        pending().components.clear();
        for (auto& ref : comps) {
            if (!ref) continue;
            Component& c = *ref;
            SceneObject& owner = c.object();
            if (owner.activeInHierarchy()) Disable(c);
            Scheduler::StopOwnedBy(c, false);
            if (c.created_) Guarded(c, "destroy step", [&] { c.StepDestroy(); });
            if (ref) owner.removeComponent(&c);
        }
        auto objs = std::move(pending().objects);
        pending().objects.clear();
        for (auto& ref : objs) {
            // A child queued along with its parent is already freed if the parent came first.
            if (!ref) continue;
            SceneObject& o = *ref;
            if (o.activeInHierarchy()) Deactivate(o);
            if (!ref) continue;
            runDestroySteps(o);
            if (!ref) continue;
            Trace::Event("destroy", {{"name", o.name}});
            // Taken out of its parent or scene before it is freed, so destructors do not find it
            // in the list.
            std::unique_ptr<SceneObject> owned;
            if (o.parent())
                owned = o.parent()->detachChild(&o);
            else if (Scene* s = o.scene())
                owned = s->DetachRoot(&o);
            owned.reset();
        }
    }
}

void Lifecycle::Reset() {
    pending().firstFrame.clear();
    pending().objects.clear();
    pending().components.clear();
}

}  // namespace engine
