// The mixer: a fixed set of voices, each playing one clip at its own volume, summed into the
// device's buffer on two buses (effects and music) whose gains glide (music ducks under an
// interview). Every start and end is faded over a few milliseconds so nothing clicks, a clip's
// own end included. The sum goes through a peak limiter, so effects piled on the music stay
// under full scale instead of clipping, and anything quieter passes unchanged.
//
// Two threads meet here: the main thread asks (Play, Stop, SetBusGain) and the audio device's
// thread renders (Mix). Requests go through a fixed ring of commands that only the main thread
// writes and only Mix reads, so neither side waits for the other and Mix never allocates, locks
// or frees. A request made while the ring is full is refused (false); Mix empties it at every
// buffer, so that takes a device that stopped asking for samples.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/audio/clip.h"
#include "platform/audio/peak_limiter.h"

namespace engine {

enum class AudioBus { Effects = 0, Music = 1 };

class Mixer {
  public:
    static constexpr int kVoices = 16;
    static constexpr int kCommands = 128;
    // Start and end fades, and the shortest stop.
    static constexpr int kFadeSamples = kAudioSampleRate / 200;  // 5 ms

    // Main thread. `clip` must outlive the mixer's use of it (the sound bank keeps every clip
    // for the whole run). A voice is taken from the free ones, else the effect closest to its end.
    bool Play(const Clip& clip, float volume, AudioBus bus);
    // Fades out every voice of the bus over `seconds` (at least the short fade).
    bool StopBus(AudioBus bus, float seconds);
    // Glides the bus's gain to `gain` over `seconds`.
    bool SetBusGain(AudioBus bus, float gain, float seconds);

    // Audio thread: writes `frames` mono samples to `out`, silence where nothing plays.
    void Mix(float* out, size_t frames);
    // Voices playing as of the last Mix (read it on the thread that mixes, or after it).
    int ActiveVoices() const;

  private:
    struct Command {
        enum class Kind : uint8_t { Play, StopBus, BusGain } kind = Kind::Play;
        AudioBus bus = AudioBus::Effects;
        const Clip* clip = nullptr;
        float value = 0.0f;    // Play: volume; BusGain: gain
        float seconds = 0.0f;  // StopBus, BusGain
    };
    struct Voice {
        const Clip* clip = nullptr;  // null: free
        AudioBus bus = AudioBus::Effects;
        size_t position = 0;
        float volume = 1.0f;
        float fade = 0.0f;      // 0..1, rises at the start
        float fadeStep = 0.0f;  // per sample; negative while stopping
        uint64_t started = 0;
    };
    struct Bus {
        float gain = 1.0f;
        float target = 1.0f;
        float step = 0.0f;
    };

    bool Push(const Command& command);
    void Apply(const Command& command);
    Voice* FreeVoice();
    static float StepFor(float from, float to, float seconds);
    static void Glide(Bus& bus, size_t samples);

    // Written by the main thread only.
    std::array<Command, kCommands> commands_{};
    std::atomic<uint32_t> head_{0};
    // Everything below belongs to the mixing thread.
    std::atomic<uint32_t> tail_{0};
    std::array<Voice, kVoices> voices_{};
    std::array<Bus, 2> buses_{};
    PeakLimiter limiter_;
    uint64_t starts_ = 0;
    std::atomic<int> active_{0};
};

}  // namespace engine
