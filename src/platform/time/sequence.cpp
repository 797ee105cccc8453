/*
 * Runs sequences and delayed calls from a shared list of records. A co_await writes the earliest
 * time and frame for resuming into the record, and ResumeDue, called once per unpaused frame,
 * continues those that are due. Ended records are only marked Done; ResumeDue removes them after
 * its pass.
 */
#include "platform/time/sequence.h"

#include <algorithm>
#include <exception>

#include "platform/scene/component.h"
#include "platform/scene/lifecycle.h"
#include "platform/time/clock.h"

namespace engine {

namespace {
// Waits are compared with a little slack so that accumulated frame times land on the frame
// a person would expect (0.5 s at 60 frames per second is exactly 30 frames).
constexpr double kTimeSlack = 1e-6;

std::vector<std::shared_ptr<SequenceRecord>>& records() {
    static std::vector<std::shared_ptr<SequenceRecord>> list;
    return list;
}

void destroyCoroutine(SequenceRecord& r) {
    if (r.handle) {
        auto h = r.handle;
        // Cleared first, so a destructor run by destroy() cannot reach the handle and destroy it
        // twice.
        r.handle = {};
        h.destroy();
    }
}
}  // namespace

SequenceRecord::~SequenceRecord() {
    destroyCoroutine(*this);
}

bool SequenceHandle::running() const {
    auto r = record_.lock();
    return r && r->state != SequenceRecord::State::Done;
}

void SequenceHandle::stop() const {
    if (auto r = record_.lock()) Scheduler::Stop(*r);
}

void Wait::await_suspend(Sequence::Handle h) const {
    SequenceRecord* r = h.promise().record;
    // A wait of 1 s begun at 2.0 gets 2.999999, so a frame at 2.9999995 already ends it.
    r->resumeAt = Time::time() + seconds - kTimeSlack;
    // Keeps even Wait(0) from resuming in the frame that began it.
    r->resumeFrame = Time::frameCount() + 1;
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    SequenceRecord* r = h.promise().record;
    // Zero lets the time test pass, leaving the frame number to decide.
    r->resumeAt = 0.0;
    r->resumeFrame = Time::frameCount() + 1;
}

void Scheduler::RunOnce(SequenceRecord& r) {
    r.state = SequenceRecord::State::Running;
    if (r.delayedCall) {
        auto call = std::move(r.delayedCall);
        r.delayedCall = nullptr;
        Lifecycle::Guarded(*r.owner, "delayed call", call);
        r.state = SequenceRecord::State::Done;
        return;
    }
    r.handle.resume();
    if (r.error) {
        // The promise stored the exception here; it is rethrown only to read its message.
        std::exception_ptr e = r.error;
        r.error = nullptr;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            Lifecycle::ReportError(*r.owner, "sequence", ex.what());
        } catch (...) {
            Lifecycle::ReportError(*r.owner, "sequence", "unknown exception");
        }
        // An exception ends this sequence alone; the scheduler goes on with the others.
        r.state = SequenceRecord::State::Done;
    } else if (r.handle.done() || r.stopRequested) {
        r.state = SequenceRecord::State::Done;
    } else {
        r.state = SequenceRecord::State::Waiting;
    }
    // The coroutine is suspended by now; destroying it while it runs would be undefined behaviour.
    if (r.state == SequenceRecord::State::Done) destroyCoroutine(r);
}

std::shared_ptr<SequenceRecord> Scheduler::Start(Component& owner, Sequence sequence) {
    auto r = std::make_shared<SequenceRecord>();
    auto h = sequence.release();
    // Must be set before the first resume, because waits and exceptions are written through this
    // pointer.
    h.promise().record = r.get();
    r->handle = h;
    r->owner = &owner;
    r->ownerRef = Ref<Component>(&owner);
    // Listed before it runs, so sequences it starts come after it in start order.
    records().push_back(r);
    RunOnce(*r);
    return r;
}

std::shared_ptr<SequenceRecord> Scheduler::StartDelayed(Component& owner, float delay,
                                                        std::function<void()> call) {
    auto r = std::make_shared<SequenceRecord>();
    r->delayedCall = std::move(call);
    r->owner = &owner;
    r->ownerRef = Ref<Component>(&owner);
    r->endsWhenHidden = false;
    r->resumeAt = Time::time() + delay - kTimeSlack;
    // Even a delay of 0 waits for the next frame.
    r->resumeFrame = Time::frameCount() + 1;
    records().push_back(r);
    return r;
}

void Scheduler::ResumeDue() {
    auto& list = records();
    const double now = Time::time();
    const int64_t frame = Time::frameCount();
    // Sequences started during this pass already ran up to their first wait.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // The record lives on the heap, so this reference survives the list growing while the
        // sequence runs.
        SequenceRecord& r = *list[i];
        if (r.state != SequenceRecord::State::Waiting) continue;
        // The owner is gone, so the sequence ends without running again.
        if (!r.ownerRef) {
            r.state = SequenceRecord::State::Done;
            destroyCoroutine(r);
            continue;
        }
        if (frame < r.resumeFrame || now < r.resumeAt) continue;
        RunOnce(r);
    }
    std::erase_if(list, [](const auto& r) { return r->state == SequenceRecord::State::Done; });
}

// A waiting sequence is destroyed at once, which runs the destructors of its locals.
void Scheduler::Stop(SequenceRecord& r) {
    if (r.state == SequenceRecord::State::Done) return;
    if (r.state == SequenceRecord::State::Running) {
        // Stopped from inside itself: it ends at its next wait.
        r.stopRequested = true;
        return;
    }
    r.state = SequenceRecord::State::Done;
    r.delayedCall = nullptr;
    destroyCoroutine(r);
}

void Scheduler::StopOwnedBy(const Component& owner, bool hiddenOnly) {
    for (auto& r : records()) {
        if (r->owner != &owner) continue;
        if (hiddenOnly && !r->endsWhenHidden) continue;
        Stop(*r);
    }
}

void Scheduler::Reset() {
    // The list is moved out first, so destructors that start or stop sequences do not alter the
    // one being walked.
    auto list = std::move(records());
    records().clear();
    for (auto& r : list) {
        r->state = SequenceRecord::State::Done;
        destroyCoroutine(*r);
    }
}

// Leaves out ended records that still await removal.
size_t Scheduler::Count() {
    return std::count_if(records().begin(), records().end(),
                         [](const auto& r) { return r->state != SequenceRecord::State::Done; });
}

}  // namespace engine
