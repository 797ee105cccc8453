/*
 * Connects a component to the engine's services: enabled changes go to Lifecycle, sequences and
 * delayed calls to Scheduler with the component as owner. Destruction stops whatever the component
 * still owns.
 */
#include "platform/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/scene/lifecycle.h"
#include "platform/scene/scene_object.h"

namespace engine {

Component::~Component() {
    Scheduler::StopOwnedBy(*this, false);
}

Transform& Component::transform() const {
    return object_->transform;
}

void Component::setEnabled(bool value) {
    if (value == enabled_) return;
    // Stored before the notification, so Lifecycle already reads the new value.
    enabled_ = value;
    Lifecycle::ComponentEnabledChanged(*this);
}

// False while no object is attached.
bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

std::string Component::typeName() const {
    // typeid yields the derived class here; "engine::Image" becomes "Image". If demangling fails,
    // the mangled name is used.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates with malloc, so the buffer is freed here, after name has copied it.
    std::free(demangled);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // A refused start reports an error and returns an empty handle.
    if (!object_ || !object_->activeInHierarchy() || destroyPending_) {
        Lifecycle::ReportError(*this, "sequence",
                               "cannot start a sequence while the object is inactive");
        return {};
    }
    return SequenceHandle(Scheduler::Start(*this, std::move(sequence)));
}

void Component::StopSequence(const SequenceHandle& handle) {
    handle.stop();
}

void Component::StopAllSequences() {
    Scheduler::StopOwnedBy(*this, false);
}

// Unlike StartSequence, this has no active check, so a hidden object can schedule calls.
void Component::CallLater(float delaySeconds, std::function<void()> call) {
    Scheduler::StartDelayed(*this, delaySeconds, std::move(call));
}

}  // namespace engine
