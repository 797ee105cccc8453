// SDL's audio device behind the mixer: mono floats at the mixer's rate, pulled by SDL's audio
// thread. SDL converts to whatever the sound card wants.
#include <SDL.h>
#include <fmt/format.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"
#include "platform/display/sdl_backends.h"

namespace engine {

namespace {

// Small enough that a sound starts within about 12 ms of being asked for.
constexpr Uint16 kBufferFrames = 512;

// Keeps only a pointer to the mixer, inside SDL's callback data, so the mixer must outlive this
// object.
class SdlAudioDevice final : public AudioDevice {
  public:
    // The device closes first, which ends the callbacks, and then the subsystem. Both checks
    // matter because a failed open also ends here.
    ~SdlAudioDevice() override {
        if (device_) SDL_CloseAudioDevice(device_);
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(Mixer& mixer, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        // Set before the device is opened, so a failure below still gives the subsystem back.
        subsystem_ = true;
        SDL_AudioSpec want{};
        want.freq = kAudioSampleRate;
        // Floats in the machine's own byte order, which lets Fill cast the stream directly.
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = kBufferFrames;
        want.callback = &SdlAudioDevice::Fill;
        want.userdata = &mixer;
        SDL_AudioSpec have{};
        // The last 0 allows no changes to the format, so Fill can count on mono floats.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            error = SDL_GetError();
            return false;
        }
        driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
        // SDL opens devices paused; no sound is pulled before this call.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void SetPaused(bool paused) override { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

    std::string Describe() const override {
        return fmt::format("SDL {} audio, {} Hz mono, {} frames a buffer", driver_,
                           kAudioSampleRate, kBufferFrames);
    }

  private:
    // Bytes become a count of floats: a buffer of 512 mono frames is 2048 bytes, so Mix is asked
    // for 512.
    static void Fill(void* mixer, Uint8* stream, int bytes) {
        static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                        static_cast<size_t>(bytes) / sizeof(float));
    }

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    std::string driver_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudio(Mixer& mixer, std::string& error) {
    auto device = std::make_unique<SdlAudioDevice>();
    if (!device->open(mixer, error)) return nullptr;
    return device;
}

}  // namespace engine
