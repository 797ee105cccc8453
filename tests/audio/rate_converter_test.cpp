// Playing the mixer at a device's own rate: a tone keeps its pitch, phase and level at each
// rate, so the mixer is pulled at its own rate (no sound runs fast or slow). Its fills allocate
// nothing (mixer_test.cpp counts).
#include "platform/audio/rate_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

using engine::kAudioSampleRate;

constexpr float kTwoPi = 6.2831853f;

engine::Clip Tone(float hertz) {
    std::vector<float> samples(kAudioSampleRate);  // a whole number of cycles: loops cleanly
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(kTwoPi * hertz * float(i) / kAudioSampleRate);
    return engine::Clip{"tone", std::move(samples), true};
}

TEST(RateConverter, ATonePlaysAtItsPitchAtEveryDeviceRate) {
    const engine::Clip tone = Tone(441.0f);
    for (int rate : {48000, 32000, 22050, 96000}) {
        engine::Mixer mixer;
        mixer.Play(tone, 1.0f, engine::AudioBus::Music);
        engine::RateConverter converter(rate);
        std::vector<float> out(static_cast<size_t>(rate) / 2);  // half a second, in two fills
        converter.Fill(mixer, out.data(), out.size() / 2);
        converter.Fill(mixer, out.data() + out.size() / 2, out.size() - out.size() / 2);
        // One mixer sample late (the interpolation's first pair), past the start's fade.
        const float delay = 1.0f / kAudioSampleRate;
        float worst = 0.0f;
        for (size_t i = static_cast<size_t>(rate) / 100; i < out.size(); ++i) {
            const float t = float(i) / float(rate) - delay;
            worst = std::max(worst, std::fabs(out[i] - 0.5f * std::sin(kTwoPi * 441.0f * t)));
        }
        EXPECT_LT(worst, 0.01f) << rate << " Hz";
    }
}

}  // namespace
