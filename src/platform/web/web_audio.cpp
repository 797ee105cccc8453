// Web Audio behind the mixer. The browser build has no threads, so the mixer is filled on the
// main thread: a ScriptProcessorNode asks for each buffer there and copies it straight out of
// the wasm heap. An AudioWorklet would run on the browser's audio thread, which can reach the
// heap only through a SharedArrayBuffer (cross-origin isolation, which the ad frames cannot
// live with) or through a message per buffer (a copy and an allocation each time, still
// timed by the main thread). The buffer is long enough (46 ms) that a slow frame does not
// starve it.
//
// Browsers start audio only after a gesture: the context waits, suspended, for the first
// pointerdown, touchend or keydown. Until it runs, a timer on the page keeps the mixer going
// at its rate and drops what it makes, so sounds asked for meanwhile play out unheard rather
// than piling up in the mixer's ring and bursting out together at the first touch.
#include "platform/web/web_audio.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"
#include "platform/audio/rate_converter.h"

// In audio_library.js.
extern "C" {
int talkisle_audio_open(void (*fill)(void*), void* self, float* buffer, int frames, int rate,
                        char* why, int whySize);
void talkisle_audio_pause(int paused);
void talkisle_audio_close();
}

namespace engine {

namespace {

// A power of two, as a ScriptProcessorNode wants: 46 ms at the mixer's rate.
constexpr int kBufferFrames = 2048;

class WebAudioDevice final : public AudioDevice {
  public:
    explicit WebAudioDevice(Mixer& mixer) : mixer_(mixer), buffer_(kBufferFrames, 0.0f) {}
    ~WebAudioDevice() override {
        if (rate_ > 0) talkisle_audio_close();
    }

    bool open(std::string& error) {
        char why[256] = {};
        // The page asks for buffers only from its callbacks, after this returns.
        rate_ = talkisle_audio_open(&WebAudioDevice::Fill, this, buffer_.data(), kBufferFrames,
                                    kAudioSampleRate, why, sizeof why);
        if (rate_ <= 0) {
            error = why[0] ? why : "Web Audio would not open";
            return false;
        }
        if (rate_ != kAudioSampleRate) converter_ = std::make_unique<RateConverter>(rate_);
        return true;
    }

    void SetPaused(bool paused) override { talkisle_audio_pause(paused ? 1 : 0); }

    std::string Describe() const override {
        return fmt::format(
            "Web Audio, {} Hz mono{}, {} frames a buffer, heard from the first touch or key", rate_,
            converter_ ? fmt::format(" (converted from {} Hz)", kAudioSampleRate) : "",
            kBufferFrames);
    }

  private:
    // The page's callback: the next buffer, into the heap where the page reads it.
    static void Fill(void* self) {
        auto& d = *static_cast<WebAudioDevice*>(self);
        if (d.converter_)
            d.converter_->Fill(d.mixer_, d.buffer_.data(), d.buffer_.size());
        else
            d.mixer_.Mix(d.buffer_.data(), d.buffer_.size());
    }

    Mixer& mixer_;
    std::vector<float> buffer_;                 // sized once; the page keeps a view of it
    std::unique_ptr<RateConverter> converter_;  // only where the page runs at another rate
    int rate_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenWebAudio(Mixer& mixer, std::string& error) {
    auto device = std::make_unique<WebAudioDevice>(mixer);
    if (!device->open(error)) return nullptr;
    return device;
}

}  // namespace engine
