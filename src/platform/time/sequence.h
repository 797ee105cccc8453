// Sequences: routines that run across frames, written as C++20 coroutines.
//
//   Sequence Npc::OnTurn(...) { ...; co_await NextFrame(); ...; co_await Wait(0.5f); }
//
// A sequence is started through its owner (Component::StartSequence), which runs it at once up
// to its first wait. A wait of s seconds ends on the first later frame whose time is at least
// the start time plus s. Waits are resumed in start order, once per frame, by the Scheduler.
// Never write a sequence as a capturing lambda: the captures die at the first suspension.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/ref.h"

namespace engine {

class Component;

// One running sequence or delayed call, as the scheduler tracks it.
struct SequenceRecord {
    enum class State { Waiting, Running, Done };
    std::coroutine_handle<> handle;     // empty for a delayed call
    std::function<void()> delayedCall;  // set for a delayed call
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    double resumeAt = 0.0;    // earliest time the wait ends
    int64_t resumeFrame = 0;  // earliest frame the wait ends
    State state = State::Waiting;
    bool stopRequested = false;
    bool endsWhenHidden = true;  // sequences do; delayed calls do not
    std::exception_ptr error;
    ~SequenceRecord();
};

class Sequence {
  public:
    struct promise_type {
        SequenceRecord* record = nullptr;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (record) record->error = std::current_exception();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&&) = delete;
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// Handle kept by the owner to stop a sequence later. Stopping an ended one is harmless.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceRecord> r) : record_(std::move(r)) {}
    bool running() const;
    explicit operator bool() const { return !record_.expired(); }
    void stop() const;

  private:
    std::weak_ptr<SequenceRecord> record_;
};

// co_await Wait(seconds): resumes on the first later frame at or past the end time.
struct Wait {
    // A constructor rather than an aggregate, so Wait(0.5f) compiles with every compiler.
    constexpr Wait(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

class Scheduler {
  public:
    static std::shared_ptr<SequenceRecord> Start(Component& owner, Sequence sequence);
    static std::shared_ptr<SequenceRecord> StartDelayed(Component& owner, float delay,
                                                        std::function<void()> call);
    // Resumes, in start order, every sequence and delayed call whose wait has ended.
    static void ResumeDue();
    // Ends every sequence owned by `owner` (all of them, or only those that end when hidden).
    static void StopOwnedBy(const Component& owner, bool hiddenOnly);
    static void Stop(SequenceRecord& r);
    static void Reset();
    static size_t Count();

  private:
    static void RunOnce(SequenceRecord& r);
};

}  // namespace engine
