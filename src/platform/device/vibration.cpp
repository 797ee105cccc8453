/*
 * Checks each vibration request, records it, and turns it into timed segments that a frame system
 * plays on the haptic device if one is open. Both request methods work in one order: refuse bad
 * arguments, trace, remember, look for a device, then start the player, whose new segments replace
 * the old ones. A single state object holds the records, the device and the player. Segments are
 * timed by game time with or without a device, so IsVibrating gives the same answer in a simulated
 * run.
 */
#include "platform/device/vibration.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <deque>

#include "platform/device/log.h"
#include "platform/device/test_reset.h"
#include "platform/device/trace.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"

namespace engine {

namespace {
constexpr size_t kRecentKept = 256;

// Plays the vibration parts of a pattern on the haptic device when their time comes.
class PatternPlayer : public FrameSystem {
  public:
    struct Segment {
        double at;  // game time
        uint32_t ms;
        float strength;  // 0..1
    };
    // In ascending order of `at`, because Run looks only at the front.
    std::deque<Segment> pending;
    // Kept after `pending` has dropped a part, so IsVibrating can still find the one now running.
    std::vector<Segment> parts;  // every vibration part of the current request
    std::unique_ptr<HapticDevice> device;
    bool registered = false;

    void Run(Phase) override {
        // The tiny tolerance lets a part start on its frame although summed fractions of a second
        // round slightly late.
        while (!pending.empty() && pending.front().at <= Time::time() + 1e-9) {
            if (device) device->Rumble(pending.front().strength, pending.front().ms);
            pending.pop_front();
        }
    }
    void Reset() override {
        pending.clear();
        parts.clear();
    }

    // A new request takes over: its parts replace whatever was still to come.
    void Start(std::vector<Segment> newParts) {
        parts = std::move(newParts);
        pending.assign(parts.begin(), parts.end());
        if (!registered) {
            FrameLoop::Add(Phase::Input, this);
            registered = true;
        }
        Run(Phase::Input);  // a part due now starts now
    }
};

struct VibrationState {
    int64_t count = 0;
    std::vector<Vibration::Request> recent;
    bool deviceEnabled = true;
    bool probed = false;
    HapticOpener opener = nullptr;
    PatternPlayer player;
};
VibrationState& state() {
    static VibrationState s;
    return s;
}

// Opens the first haptic device that can rumble, once.
void OpenDeviceOnce() {
    VibrationState& s = state();
    if (!s.deviceEnabled || s.probed || !s.opener) return;
    // Set before the opener runs, so a machine without a device is asked once, not at every
    // request. With no opener named, the flag stays false and a later opener still gets its turn.
    s.probed = true;
    s.player.device = s.opener();
}

uint32_t clampMs(int64_t ms) {
    return static_cast<uint32_t>(std::min<int64_t>(ms, UINT32_MAX));
}

void remember(Vibration::Request r) {
    VibrationState& s = state();
    r.time = Time::time();
    r.frame = Time::frameCount();
    ++s.count;
    if (s.recent.size() >= kRecentKept) s.recent.erase(s.recent.begin());
    s.recent.push_back(std::move(r));
}
}  // namespace

void Vibration::Vibrate(int64_t milliseconds, int amplitude) {
    if (milliseconds < 1 || amplitude < 1 || amplitude > 255) {
        Log::Errorf("vibration refused: {} ms at amplitude {} (needs at least 1 ms and 1..255)",
                    milliseconds, amplitude);
        return;
    }
    Trace::Event("vibrate", {{"ms", milliseconds}, {"amplitude", amplitude}});
    Request r;
    r.milliseconds = milliseconds;
    r.amplitude = amplitude;
    remember(std::move(r));
    // Must come before Start, which plays a part due now at once and would otherwise find no
    // device.
    OpenDeviceOnce();
    state().player.Start(
        {{Time::time(), clampMs(milliseconds), static_cast<float>(amplitude) / 255.0f}});
}

void Vibration::VibratePattern(const std::vector<int64_t>& durations, int repeat) {
    bool negative = false;
    for (int64_t d : durations) negative = negative || d < 0;
    if (durations.empty() || negative || repeat != -1) {
        Log::Errorf(
            "vibration pattern refused: [{}] repeat {} (needs durations of 0 ms or more, "
            "played once with repeat -1)",
            fmt::join(durations, ", "), repeat);
        return;
    }
    Trace::Event("pattern", {{"pattern", durations}});
    Request r;
    r.isPattern = true;
    r.pattern = durations;
    remember(std::move(r));
    OpenDeviceOnce();
    std::vector<PatternPlayer::Segment> parts;
    double at = Time::time();
    // At time 10, {100, 200, 50, 300} gives 200 ms at 10.1 and 300 ms at 10.35. A pattern of
    // pauses alone gives no parts, yet still ends the previous request.
    for (size_t i = 0; i < durations.size(); ++i) {
        // Even places are pauses; patterns carry no amplitudes, so parts play at full strength.
        if (i % 2 == 1 && durations[i] > 0) parts.push_back({at, clampMs(durations[i]), 1.0f});
        at += static_cast<double>(durations[i]) / 1000.0;
    }
    state().player.Start(std::move(parts));
}

int64_t Vibration::Count() {
    return state().count;
}

const Vibration::Request* Vibration::Last() {
    const auto& r = state().recent;
    return r.empty() ? nullptr : &r.back();
}

const std::vector<Vibration::Request>& Vibration::Recent() {
    return state().recent;
}

bool Vibration::IsVibrating() {
    double now = Time::time();
    for (const auto& p : state().player.parts)
        if (now + 1e-9 >= p.at && now < p.at + p.ms / 1000.0 - 1e-9) return true;
    return false;
}

bool Vibration::HasDevice() {
    return state().player.device != nullptr;
}

void Vibration::SetHapticOpener(HapticOpener opener) {
    VibrationState& s = state();
    // Naming the same opener again keeps the open device and the result of the search.
    if (opener == s.opener) return;
    s.player.device.reset();
    s.probed = false;
    s.opener = opener;
}

void Vibration::SetDeviceEnabled(bool enabled) {
    if (!enabled) Reset();
    state().deviceEnabled = enabled;
}

void Vibration::Reset() {
    VibrationState& s = state();
    s.count = 0;
    s.recent.clear();
    s.player.Reset();
    // The player's own Reset leaves the device open, so it is closed here. The opener and the
    // enabled flag survive, and the next request may search again.
    s.player.device.reset();
    s.probed = false;
}

TALKISLE_TEST_RESET(Vibration, Services, Vibration::Reset);

}  // namespace engine
