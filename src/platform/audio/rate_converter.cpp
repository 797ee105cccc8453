/*
 * Fill walks through the mixer's samples by a fractional step, and Next fetches them in blocks.
 * The position and the two neighbouring samples survive between calls, so consecutive buffers join
 * without a break.
 */
#include "platform/audio/rate_converter.h"

#include <algorithm>

#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"

namespace engine {

namespace {
// As many mixer samples at a time as SDL's device takes on the desktop.
constexpr size_t kBlockFrames = 512;
}  // namespace

RateConverter::RateConverter(int deviceRate)
    : step_(static_cast<double>(kAudioSampleRate) / std::max(1, deviceRate)),
      block_(kBlockFrames, 0.0f),
      read_(kBlockFrames) {}

float RateConverter::Next(Mixer& mixer) {
    if (read_ == block_.size()) {
        mixer.Mix(block_.data(), block_.size());
        read_ = 0;
    }
    return block_[read_++];
}

void RateConverter::Fill(Mixer& mixer, float* out, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        // At 22050 Hz the step is 2, so two samples are taken per output; at 48000 Hz it is
        // 0.91875 and some outputs take none.
        for (; position_ >= 1.0; position_ -= 1.0) {
            previous_ = next_;
            next_ = Next(mixer);
        }
        out[i] = previous_ + (next_ - previous_) * static_cast<float>(position_);
        position_ += step_;
    }
}

}  // namespace engine
