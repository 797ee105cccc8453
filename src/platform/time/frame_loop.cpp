/*
 * Drives each frame by running the registered systems phase by phase around the sequence scheduler
 * and the lifecycle steps. Add keeps a sorted list per phase, and Step walks those lists after
 * moving the clock, so all phases of a frame read the same time. Pausing skips the clock, the
 * scheduler and the lifecycle steps.
 */
#include "platform/time/frame_loop.h"

#include <algorithm>

#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/device/test_reset.h"
#include "platform/device/trace.h"
#include "platform/scene/lifecycle.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "platform/time/sequence.h"

namespace engine {

namespace {
struct Entry {
    FrameSystem* system;
    int priority;
    size_t order;
};
struct LoopState {
    std::vector<Entry> phases[static_cast<int>(Phase::Count)];
    size_t nextOrder = 0;
    double time = 0.0;
    bool started = false;
    bool paused = false;
};
LoopState& state() {
    static LoopState s;
    return s;
}

void runPhase(Phase p) {
    // By index: a system may add systems while it runs.
    auto& list = state().phases[static_cast<int>(p)];
    for (size_t i = 0; i < list.size(); ++i) list[i].system->Run(p);
}
}  // namespace

void FrameLoop::Add(Phase phase, FrameSystem* system, int priority) {
    auto& list = state().phases[static_cast<int>(phase)];
    // A repeated Add keeps the first entry and its priority. The check covers this phase only, so
    // one system can be in several.
    for (const Entry& e : list)
        if (e.system == system) return;
    list.push_back({system, priority, state().nextOrder++});
    // Lower priorities run first: systems added with 0, 0 and -1 run third, first, second.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
}

void FrameLoop::Remove(FrameSystem* system) {
    for (auto& list : state().phases)
        std::erase_if(list, [system](const Entry& e) { return e.system == system; });
}

double FrameLoop::NextTime(float delta) {
    LoopState& s = state();
    return s.started ? s.time + delta : 0.0;
}

void FrameLoop::Step(float delta) {
    LoopState& s = state();
    if (s.paused) {
        runPhase(Phase::Input);
        runPhase(Phase::Layout);
        runPhase(Phase::Render);
        Trace::Flush();
        return;
    }
    // The first frame is at time 0; each later frame adds the delta of the one before.
    s.time = s.started ? s.time + delta : 0.0;
    // Set after the time is computed, so the first delta does not move the clock: three steps of
    // 0.5 give times 0, 0.5 and 1.0.
    s.started = true;
    Time::BeginFrame(delta, s.time);
    Lifecycle::RunFirstFrameSteps();
    runPhase(Phase::Input);
    runPhase(Phase::Physics);
    Scheduler::ResumeDue();
    runPhase(Phase::Animation);
    runPhase(Phase::Layout);
    runPhase(Phase::Render);
    Lifecycle::FlushDestroyed();
    Trace::Flush();
}

void FrameLoop::SetPaused(bool paused) {
    state().paused = paused;
}
bool FrameLoop::Paused() {
    return state().paused;
}

void FrameLoop::ResetAll() {
    LoopState& s = state();
    Scheduler::Reset();
    Lifecycle::Reset();
    SceneManager::Reset();
    TemplateStore::ClearCache();
    // Registrations survive a reset. A system in three phases gets Reset three times, so its Reset
    // must bear repeating.
    for (auto& list : s.phases)
        for (const Entry& e : list) e.system->Reset();
    s.time = 0.0;
    s.started = false;
    s.paused = false;
    Time::Reset();
    Log::Flush();
}

TALKISLE_TEST_RESET(FrameLoop, Scenes, FrameLoop::ResetAll);

}  // namespace engine
