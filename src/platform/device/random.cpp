#include "platform/device/random.h"

#include <random>

#include "platform/device/test_reset.h"

namespace engine {

namespace {
struct RandomState {
    std::mt19937_64 gen{12345};
    std::function<float()> valueOverride;
    std::function<int(int, int)> rangeOverride;
};
// One generator per thread: the game draws on its main thread only, and a tool that plays
// interviews on several threads seeds each thread's own.
RandomState& state() {
    thread_local RandomState s;
    return s;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    state().gen.seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    RandomState& s = state();
    if (s.rangeOverride) return s.rangeOverride(min, maxExclusive);
    if (maxExclusive <= min) return min;
    // Unbiased draw from the raw generator, identical on every standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do x = s.gen();
    while (x >= limit);
    return static_cast<int>(min + static_cast<int64_t>(x % span));
}

float Random::Value() {
    RandomState& s = state();
    if (s.valueOverride) return s.valueOverride();
    // 2^24 + 1 equally likely steps, so both 0 and 1 can come up.
    constexpr uint64_t steps = (1u << 24) + 1;
    return static_cast<float>(s.gen() % steps) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

void Random::OverrideValue(std::function<float()> source) {
    state().valueOverride = std::move(source);
}
void Random::OverrideRange(std::function<int(int, int)> source) {
    state().rangeOverride = std::move(source);
}

// A fresh process's generator, with no overrides.
TALKISLE_TEST_RESET(Random, Services, [] { state() = RandomState{}; });

}  // namespace engine
