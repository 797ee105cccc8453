// What the simulated ad services share: the online/offline switch (`--ads offline`), their
// answer delays, the hand-over of work to the main thread, and event delivery by game time.
//
// The services never answer inside the call that asked: every answer (loaded, failed,
// opened, closed, ...) is delivered by a frame system in the input phase of a later frame,
// on the main thread. A successful load answers after LoadDelay() seconds of game time; with
// the offline switch on every load fails after FailureDelay() seconds.
//
// Every call and answer is a trace event `ad` {"service", "event", ...}.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

namespace engine {

class AdServices {
  public:
    static void SetOffline(bool offline);
    static bool Offline();
    // Game seconds from a load to its answer; defaults 0.75 (loaded) and 0.5 (failed).
    static void SetLoadDelay(double seconds);
    static double LoadDelay();
    static void SetFailureDelay(double seconds);
    static double FailureDelay();

    // --- for the services ----------------------------------------------------------------
    // Runs `action` on the main thread in a frame after this one, after `delay` game seconds
    // (0: the next frame). Main thread only.
    static void Deliver(double delay, std::function<void()> action);
    // Queues `action` for the next frame (from a service thread: a frame after the one that
    // started it); safe from any thread.
    static void Post(std::function<void()> action);
    // Runs `work` on a thread of its own; the next frame waits for it, so a hand-over it posts
    // runs in that frame on every run of the game. `joined` then runs on the main thread.
    // An exception escaping `work` is logged (from the main thread) in one line.
    static void StartThread(std::function<void()> work, std::function<void()> joined = {});
    // `ad` trace event.
    static void TraceEvent(const char* service, const char* event,
                           nlohmann::json fields = nlohmann::json::object());

    // Drops everything pending, waits for threads, restores the switches (tests, shutdown).
    static void Reset();
};

}  // namespace engine
