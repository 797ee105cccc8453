// Events of the game and of input actions: lists of subscribers, each an object and one of its
// methods (or a function with an id).
//
// Subscribing appends; unsubscribing removes the entry with the same object and method.
// Raising calls the subscribers present when the raise began, in subscription order, so a
// subscriber may unsubscribe itself or others while it runs (the raise in progress still
// reaches everyone it started with; changes apply from the next raise). Subscribers whose
// object has been freed are skipped and dropped. A subscriber that throws is logged as one
// error line naming the source, and the others still run. Built on Signal (scene/signal.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/scene/signal.h"

namespace engine {

template <class... Args>
class Event {
  public:
    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        signal_.Add(owner, method);
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        signal_.Remove(owner, method);
    }
    // A function; with `owner` set it is dropped once the owner is freed. The id unsubscribes it.
    uint64_t Subscribe(std::function<void(Args...)> fn, const Trackable* owner = nullptr) {
        return signal_.Add(std::move(fn), owner);
    }
    void Unsubscribe(uint64_t id) { signal_.Remove(id); }
    void Clear() { signal_.RemoveAll(); }

    // Raises the event from a component (named in error lines) or from another source.
    void Raise(Component& raiser, Args... args) {
        signal_.Invoke(raiser, "event handler", args...);
    }
    void Raise(const std::string& source, Args... args) {
        signal_.Invoke(source, "event handler", args...);
    }

    size_t count() const { return signal_.size(); }
    bool empty() const { return signal_.empty(); }

  private:
    Signal<Args...> signal_;
};

}  // namespace engine
