#include "platform/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/clip.h"

namespace engine {

namespace {

constexpr float kKnee = PeakLimiter::kCeiling - PeakLimiter::kThreshold;

// Where a level over the threshold is taken: slope 1 at the threshold, flattening towards the
// ceiling, which it never reaches (u / (1 + u): a tanh's shape for a division, not a tanh).
float Shaped(float level) {
    const float over = (level - PeakLimiter::kThreshold) / kKnee;
    return PeakLimiter::kThreshold + kKnee * over / (1.0f + over);
}

}  // namespace

PeakLimiter::PeakLimiter()
    : release_(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(kAudioSampleRate)))) {}

void PeakLimiter::Process(float* samples, size_t count) {
    float envelope = envelope_;
    for (size_t i = 0; i < count; ++i) {
        envelope = std::max(std::fabs(samples[i]), envelope * release_);
        if (envelope > kThreshold) {
            samples[i] *= Shaped(envelope) / envelope;
        } else {
            // Under the threshold its exact value changes nothing to come (a fall from below
            // the threshold stays below it), and dropping it keeps it out of denormals.
            envelope = 0.0f;
        }
    }
    envelope_ = envelope;
}

}  // namespace engine
