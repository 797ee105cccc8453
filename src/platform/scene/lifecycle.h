// The one place that dispatches component steps and keeps their order rules.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/ref.h"

namespace engine {

class Component;
class SceneObject;

class Lifecycle {
  public:
    // An object became active in hierarchy: create and enable its components, depth first,
    // parent before children, skipping inactive subtrees.
    static void Activate(SceneObject& root);
    // An object stopped being active in hierarchy: disable running components of the subtree
    // and end their sequences.
    static void Deactivate(SceneObject& root);
    // A component was added to an object, or its own flag was switched on.
    static void ComponentAttached(Component& c);
    static void ComponentEnabledChanged(Component& c);

    // Runs before-first-frame steps of queued components, including those queued meanwhile.
    static void RunFirstFrameSteps();
    // Frees objects and components destroyed during the frame.
    static void FlushDestroyed();
    static void QueueDestroy(SceneObject& o);
    static void QueueDestroy(Component& c);

    // Calls a step, logging an exception with the component's name instead of passing it on.
    template <class F>
    static void Guarded(Component& c, const char* what, F&& step);
    static void ReportError(Component& c, const char* what, const std::string& message);

    static void Reset();
    static size_t PendingFirstFrameCount();

  private:
    static void CreateAndEnable(Component& c);
    static void Disable(Component& c);
};

}  // namespace engine

#include "platform/scene/lifecycle_inl.h"
