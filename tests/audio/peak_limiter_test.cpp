// The master bus's limiter: levels under the threshold untouched, overs bent under the ceiling
// by a gain that only grows with the level, and a slow release back to unity after a burst.
#include "platform/audio/peak_limiter.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/clip.h"

namespace {

using engine::PeakLimiter;

float Steady(float level) {
    PeakLimiter limiter;
    std::vector<float> block(256, level);
    limiter.Process(block.data(), block.size());
    return block.back();
}

TEST(PeakLimiter, HoldsEachLevelUnderTheCeilingAndKeepsTheirOrder) {
    struct Case {
        float in, low, high;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},    {0.3f, 0.3f, 0.3f},     {-0.8f, -0.8f, -0.8f},
        {0.85f, 0.83f, 0.85f}, {1.0f, 0.88f, 0.98f},   {-1.5f, -0.98f, -0.92f},
        {4.0f, 0.96f, 0.98f},  {100.0f, 0.97f, 0.98f},
    };
    float previous = -1.0f;
    for (const Case& c : cases) {
        const float out = Steady(c.in);
        EXPECT_GE(out, c.low) << c.in;
        EXPECT_LE(out, c.high) << c.in;
        if (c.in >= 0.0f) {
            EXPECT_GE(out, previous) << "a louder input never comes out quieter: " << c.in;
            previous = out;
        }
    }
}

TEST(PeakLimiter, ReleasesSlowlyAndThenLeavesTheSignalAlone) {
    PeakLimiter limiter;
    std::vector<float> burst(64, 2.0f);
    limiter.Process(burst.data(), burst.size());
    // A quiet passage right after: tucked in at first, the gain rising without a jump, and
    // untouched once the envelope has fallen under the threshold (0.15 s x ln(2 / 0.8)).
    std::vector<float> after(engine::kAudioSampleRate / 4, 0.5f);
    limiter.Process(after.data(), after.size());
    EXPECT_LT(after[441], 0.45f) << "10 ms after the burst";
    for (size_t i = 1; i < after.size(); ++i) {
        ASSERT_GE(after[i], after[i - 1]) << i;
        ASSERT_LT(after[i] - after[i - 1], 1e-4f) << i;
    }
    const size_t released = static_cast<size_t>(0.14f * engine::kAudioSampleRate);
    EXPECT_EQ(after[released], 0.5f);
    EXPECT_EQ(after.back(), 0.5f);
    EXPECT_EQ(limiter.Envelope(), 0.0f);
}

}  // namespace
