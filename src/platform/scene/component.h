// Base of every component, the engine's and the game's.
//
// Steps (virtual, empty by default), called by the engine in the order the scene rules give:
//   StepCreate      once, when the component first becomes part of an active hierarchy
//   StepEnable      each time it becomes enabled while its object is active in hierarchy
//   StepDisable     each time either stops being true (also when destroyed while running)
//   StepFirstFrame  once, at the start of the first frame after it was first enabled
//   StepContact     when a trigger contact involving its object begins
//   StepDestroy     when the object (or the component) is freed
// A step that throws is logged with the component's name; the engine goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Fields;

class Component : public Trackable {
  public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;

    // Own enabled flag. Setting the value it already has does nothing.
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled and on an object that is active in hierarchy.
    bool isActiveAndEnabled() const;

    // The class name, for logs ("SelectTalk").
    std::string typeName() const;

    // Starts a sequence owned by this component: it runs at once up to its first wait. It ends
    // without resuming when this component is destroyed or its object hidden.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();
    // Runs `call` once after `delaySeconds`, unless this component is destroyed first.
    // Hiding the object does not cancel it.
    void CallLater(float delaySeconds, std::function<void()> call);

    virtual void StepCreate() {}
    virtual void StepEnable() {}
    virtual void StepDisable() {}
    virtual void StepFirstFrame() {}
    virtual void StepContact(Collider& /*other*/) {}
    virtual void StepDestroy() {}

    // Reads this component's settings from a template. Unknown keys are ignored.
    virtual void LoadFields(Fields& /*fields*/) {}

    // Lifecycle bookkeeping, read by the engine and by tests.
    bool created() const { return created_; }
    bool running() const { return running_; }

  private:
    friend class SceneObject;
    friend class Lifecycle;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool running_ = false;  // enable step ran, disable step not yet
    bool firstFrameQueued_ = false;
    bool firstFrameDone_ = false;
    bool destroyPending_ = false;
};

}  // namespace engine
