// The one seedable source of random numbers for the whole run (`--seed N`). Each thread has
// its own generator and overrides; the game uses the main thread's.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Random {
  public:
    static void Seed(uint64_t seed);
    // Integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float Value();

    // Tests: every Value() call returns what `source` gives (nullptr restores the generator).
    static void OverrideValue(std::function<float()> source);
    static void OverrideRange(std::function<int(int, int)> source);
};

}  // namespace engine
