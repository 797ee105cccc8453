// Vibration on an SDL haptic device with rumble (a game pad at the machine playing a window run).
#include <SDL.h>

#include "platform/device/log.h"
#include "platform/display/sdl_backends.h"

namespace engine {

namespace {

// Holds the open device and the reference on the haptic subsystem that OpenSdlHaptic took, which
// is why copying is deleted: a second owner would close and quit twice.
class SdlHaptic : public HapticDevice {
  public:
    explicit SdlHaptic(SDL_Haptic* haptic) : haptic_(haptic) {}
    ~SdlHaptic() override {
        // The device is closed first, while the subsystem it belongs to is still up.
        SDL_HapticClose(haptic_);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    SdlHaptic(const SdlHaptic&) = delete;
    SdlHaptic& operator=(const SdlHaptic&) = delete;

    void Rumble(float strength, uint32_t ms) override {
        SDL_HapticRumblePlay(haptic_, strength, ms);
    }

  private:
    SDL_Haptic* haptic_;
};

}  // namespace

// Returns the first device that can rumble, or null. The subsystem reference passes to the
// SdlHaptic on success and is given back here otherwise.
std::unique_ptr<HapticDevice> OpenSdlHaptic() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            Log::Infof("vibration plays on haptic device \"{}\"",
                       SDL_HapticName(i) ? SDL_HapticName(i) : "?");
            return std::make_unique<SdlHaptic>(h);
        }
        SDL_HapticClose(h);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

}  // namespace engine
