// Plays the mixer on a device that runs at another rate (a browser whose audio will not run at
// the mixer's): the mixer is pulled a block at a time and its samples are interpolated to the
// device's rate, linearly, which for the game's effects and music is as good as it needs to be.
// The block is allocated once; Fill allocates nothing and runs wherever the device fills.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Mixer;

class RateConverter {
  public:
    // From the mixer's rate to `deviceRate` samples a second.
    explicit RateConverter(int deviceRate);

    // Writes `frames` samples at the device's rate, mixing as many as they take.
    void Fill(Mixer& mixer, float* out, size_t frames);

  private:
    float Next(Mixer& mixer);

    double step_;            // mixer samples a device sample
    double position_ = 1.0;  // between previous_ and next_; 1 or more: take the next one
    float previous_ = 0.0f;
    float next_ = 0.0f;
    std::vector<float> block_;
    size_t read_ = 0;
};

}  // namespace engine
