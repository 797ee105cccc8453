// The master bus's limiter: keeps the summed voices under full scale when loud effects pile up
// on the music, and leaves everything below its threshold exactly as it was.
//
// No look-ahead (a device buffer is mixed and sent at once), so the attack is immediate: the
// envelope follows a peak at the sample it arrives, and the gain that maps it under the ceiling
// applies to that very sample. Above the threshold the envelope passes a soft knee that
// bends it towards the ceiling, so gentle overs are only slightly tucked in and big ones are
// held just under it. The release is slow (an exponential fall of the envelope), so the gain
// does not pump within a waveform's cycle and comes back to one smoothly after the burst.
// Allocation-free, no state beyond one float; runs on the mixing thread.
#pragma once

#include <cstddef>

namespace engine {

class PeakLimiter {
  public:
    // Below this nothing changes: quiet and ordinary passages pass sample for sample.
    static constexpr float kThreshold = 0.8f;
    // The output never goes past it; a little under 1 leaves room for rounding and for a
    // device's resampling.
    static constexpr float kCeiling = 0.98f;
    // Time for the envelope to fall to 1/e of a peak.
    static constexpr float kReleaseSeconds = 0.15f;

    PeakLimiter();

    void Process(float* samples, size_t count);
    // The level the gain is working from, 0 while nothing is over the threshold.
    float Envelope() const { return envelope_; }

  private:
    float release_;  // the envelope's fall per sample
    float envelope_ = 0.0f;
};

}  // namespace engine
