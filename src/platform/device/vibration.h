// The vibration service: a vibration of a duration at an amplitude, or a pattern of durations.
//
// Requests go out at once; there is no cancel, and, as on a phone, a new request takes over
// from one still running. When the display layer has named a way to open a haptic device
// (a window run: an SDL device with rumble) and the machine has one, the request plays there
// (patterns segment by segment, paced by game time); otherwise the vibration is only
// simulated. Either way every request is a trace event, `vibrate` {ms, amplitude} or
// `pattern` {pattern}, and is kept for tests (Count, Last, Recent).
//
// A request the phone would refuse (a duration below 1 ms, an amplitude outside 1..255, an
// empty pattern or one with negative durations, a repeating pattern) is logged in one line
// and not played.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A device that can rumble; closed when destroyed.
class HapticDevice {
  public:
    virtual ~HapticDevice() = default;
    // Rumbles at `strength` (0..1) for `ms`, taking over from a rumble still running.
    virtual void Rumble(float strength, uint32_t ms) = 0;
};
// Opens the first haptic device that can rumble, or gives null.
using HapticOpener = std::unique_ptr<HapticDevice> (*)();

class Vibration {
  public:
    struct Request {
        bool isPattern = false;
        int64_t milliseconds = 0;      // Vibrate: the duration
        int amplitude = 0;             // Vibrate: 1..255
        std::vector<int64_t> pattern;  // VibratePattern: pause, vibrate, pause, ... in ms
        double time = 0.0;             // game time of the request
        int64_t frame = 0;
    };

    // Vibrates for `milliseconds` at `amplitude` (1..255).
    static void Vibrate(int64_t milliseconds, int amplitude);
    // Plays `durations` (alternating pause and vibration, starting with a pause) at the
    // device's default amplitude. `repeat` must be -1: the pattern is played once.
    static void VibratePattern(const std::vector<int64_t>& durations, int repeat = -1);

    // Requests played so far (refused ones not counted); the most recent; the last few.
    static int64_t Count();
    static const Request* Last();
    static const std::vector<Request>& Recent();
    // True while a vibration part of the latest request runs, by game time.
    static bool IsVibrating();
    // True while a haptic device is open and plays the requests.
    static bool HasDevice();

    // Off: never look for a haptic device (headless runs and tests may want that).
    static void SetDeviceEnabled(bool enabled);
    // How a haptic device is found; none (the start) means every vibration is simulated. The
    // device is looked for at the next request.
    static void SetHapticOpener(HapticOpener opener);
    // Forgets the requests and closes the device (tests, shutdown).
    static void Reset();
};

}  // namespace engine
