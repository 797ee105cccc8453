// Subscriber lists for engine events (button clicks, value changes).
//
// Adding appends; removing takes out the entry with the same object and method (or the id a
// plain function got). Raising calls, in order, the entries present when it began: a handler
// may add or remove handlers while it runs, and the raise in progress still completes over
// the list it started with (the change applies from the next raise). Handlers
// bound to a component are skipped and dropped once that component is freed, so a closed
// window's handler can never run. Each handler runs guarded: one that throws is logged with
// the raising component's name and the rest still run.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/log.h"
#include "platform/scene/lifecycle.h"
#include "platform/scene/ref.h"

namespace engine {

template <class... Args>
class Signal {
  public:
    Signal() = default;
    // A handler may free the object that holds this signal (a window closing itself from its
    // own click, a collection disposed from its callback): the raise in progress then stops.
    ~Signal() { *alive_ = false; }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // A method of `obj`; `obj` (a component or any Trackable) owns the entry.
    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        auto e = std::make_shared<Entry>();
        e->fn = [obj, method](Args... a) { (obj->*method)(a...); };
        e->owner = obj->liveness();
        e->owned = true;
        e->object = obj;
        setKey(*e, method);
        entries_.push_back(std::move(e));
    }
    template <class T>
    void Remove(T* obj, void (T::*method)(Args...)) {
        Entry probe;
        setKey(probe, method);
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = *entries_[i];
            if (!e.removed && e.object == obj && e.keyed &&
                std::memcmp(e.key, probe.key, sizeof(e.key)) == 0) {
                erase(i);
                return;
            }
        }
    }

    // A plain function; with `owner` set it is dropped once the owner is freed. The returned id
    // removes it again.
    uint64_t Add(std::function<void(Args...)> fn, const Trackable* owner = nullptr) {
        auto e = std::make_shared<Entry>();
        e->fn = std::move(fn);
        if (owner) {
            e->owner = owner->liveness();
            e->owned = true;
        }
        e->id = ++lastId_;
        entries_.push_back(std::move(e));
        return lastId_;
    }
    void Remove(uint64_t id) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i]->id == id && !entries_[i]->removed) {
                erase(i);
                return;
            }
    }
    void RemoveAll() {
        for (size_t i = entries_.size(); i-- > 0;) erase(i);
    }

    // Live entries.
    size_t size() const {
        size_t n = 0;
        for (const auto& e : entries_)
            if (live(*e)) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }

    // Calls every entry present now, in order; `raiser` names the source in error lines.
    void Invoke(Component& raiser, const char* what, Args... args) {
        invokeWith([&](auto&& call) { Lifecycle::Guarded(raiser, what, call); }, args...);
    }
    // The same for a source that is not a component (an input action, say): a handler that
    // throws is one error line naming `what` and `source`, and the rest still run.
    void Invoke(const std::string& source, const char* what, Args... args) {
        invokeWith(
            [&](auto&& call) {
                try {
                    call();
                } catch (const std::exception& e) {
                    Log::Error(fmt::format("error in {} of {}: {}", what, source, e.what()));
                } catch (...) {
                    Log::Error(fmt::format("error in {} of {}: unknown exception", what, source));
                }
            },
            args...);
    }

  private:
    template <class Guard>
    void invokeWith(Guard&& guard, Args... args) {
        const uint64_t epoch = ++epoch_;
        const size_t count = entries_.size();
        const std::shared_ptr<bool> alive = alive_;
        ++raising_;
        // Entries are only marked while raising, never erased, so indices stay valid. The
        // running entry is held so that freeing the signal meanwhile does not free the handler.
        for (size_t i = 0; i < count; ++i) {
            const std::shared_ptr<Entry> e = entries_[i];
            if (e->removed && e->removedEpoch < epoch) continue;  // gone before this raise
            if (e->owned && !(e->owner && e->owner->alive)) continue;
            guard([&] { e->fn(args...); });
            if (!*alive) return;
        }
        if (--raising_ == 0)
            std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !live(*e); });
    }

    struct Entry {
        std::function<void(Args...)> fn;
        std::shared_ptr<Liveness> owner;
        bool owned = false;
        bool removed = false;
        uint64_t removedEpoch = 0;
        const void* object = nullptr;
        bool keyed = false;
        unsigned char key[2 * sizeof(void*)] = {};
        uint64_t id = 0;
    };
    template <class M>
    static void setKey(Entry& e, M method) {
        static_assert(sizeof(M) <= sizeof(e.key), "method pointer too large");
        std::memcpy(e.key, &method, sizeof(M));
        e.keyed = true;
    }
    static bool live(const Entry& e) {
        return !e.removed && (!e.owned || (e.owner && e.owner->alive));
    }
    void erase(size_t i) {
        Entry& e = *entries_[i];
        if (e.removed) return;
        if (raising_ > 0) {
            e.removed = true;
            e.removedEpoch = epoch_;
        } else {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    uint64_t lastId_ = 0;
    uint64_t epoch_ = 0;
    int raising_ = 0;
};

}  // namespace engine
