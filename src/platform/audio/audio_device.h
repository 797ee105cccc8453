// The seam between the mixer and whatever plays its samples. A device pulls mono float
// samples at kAudioSampleRate from the mixer it was opened for, from its own thread or
// callback, until it is destroyed:
//   desktop window runs  SDL's audio device (device/sdl_audio.cpp, in the display module)
//   browser              Web Audio, from the browser backend, behind the same opener
//   headless, tests      none: sounds are traced but not played
// A device that runs at another rate resamples; one that cannot be opened gives null and a
// one-line reason, and the game plays on silent.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Mixer;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // A paused device stops pulling samples and plays silence; the voices wait where they are.
    virtual void SetPaused(bool paused) = 0;
    // What the device is, for the log ("SDL disk, 44100 Hz").
    virtual std::string Describe() const = 0;
};

// Opens the device for `mixer`, which outlives it. Null with `error` set when none can be had.
using AudioDeviceOpener = std::unique_ptr<AudioDevice> (*)(Mixer& mixer, std::string& error);

}  // namespace engine
