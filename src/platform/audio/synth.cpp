/*
 * Reads synthesizer parameters from JSON and renders them to mono samples. Reading is driven by
 * tables of names and ranges, and the renderer leans on those ranges, for instance on times that
 * are not negative. RenderSynth then works sample by sample: pitch from slide, arpeggio and
 * vibrato, an oscillator, a low-pass, a high-pass, and last the loudness envelope. Phase, filter
 * levels and slides carry over from one sample to the next, so the order inside its loop matters.
 */
#include "platform/audio/synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>

#include "platform/assets/json_reader.h"

namespace engine {

namespace {

// Ties a JSON key to the member it sets and the range it accepts, both ends included. A new float
// parameter needs only a row in the table below to be read and checked.
struct FloatField {
    const char* name;
    float SynthParams::*member;
    float min;
    float max;
};

constexpr std::array kFloatFields{
    FloatField{"frequency", &SynthParams::frequency, 1.0f, 20000.0f},
    FloatField{"min_frequency", &SynthParams::minFrequency, 0.0f, 20000.0f},
    FloatField{"slide", &SynthParams::slide, -64.0f, 64.0f},
    FloatField{"delta_slide", &SynthParams::deltaSlide, -256.0f, 256.0f},
    FloatField{"vibrato_depth", &SynthParams::vibratoDepth, 0.0f, 1.0f},
    FloatField{"vibrato_rate", &SynthParams::vibratoRate, 0.0f, 100.0f},
    FloatField{"arpeggio_multiplier", &SynthParams::arpeggioMultiplier, 0.05f, 20.0f},
    FloatField{"arpeggio_time", &SynthParams::arpeggioTime, 0.0f, 10.0f},
    FloatField{"duty", &SynthParams::duty, 0.0f, 1.0f},
    FloatField{"duty_sweep", &SynthParams::dutySweep, -10.0f, 10.0f},
    FloatField{"attack", &SynthParams::attack, 0.0f, 10.0f},
    FloatField{"sustain", &SynthParams::sustain, 0.0f, 10.0f},
    FloatField{"punch", &SynthParams::punch, 0.0f, 4.0f},
    FloatField{"decay", &SynthParams::decay, 0.0f, 10.0f},
    FloatField{"low_pass", &SynthParams::lowPass, 0.0f, 20000.0f},
    FloatField{"high_pass", &SynthParams::highPass, 0.0f, 20000.0f},
    FloatField{"volume", &SynthParams::volume, 0.0f, 1.0f},
};

constexpr std::array<std::pair<const char*, Wave>, 5> kWaves{{{"square", Wave::Square},
                                                              {"saw", Wave::Saw},
                                                              {"triangle", Wave::Triangle},
                                                              {"sine", Wave::Sine},
                                                              {"noise", Wave::Noise}}};

bool ReadWave(const JsonReader& r, const nlohmann::json& value, const std::string& path,
              Wave& wave) {
    if (value.is_string())
        for (const auto& [name, w] : kWaves)
            if (value.get<std::string>() == name) {
                wave = w;
                return true;
            }
    return r.expected(path, "one of square, saw, triangle, sine, noise", value);
}

// A small generator of our own so a noise sound renders the same on every machine.
struct NoiseSource {
    uint32_t state;
    float next() {
        // Unsigned arithmetic wraps at 2^32 by definition, which is what makes the sequence
        // repeatable everywhere.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the
        // result runs from -1 to just under 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// One-pole filters: enough to soften a square or thin out a rumble.
float PoleCoefficient(float cutoff, int sampleRate) {
    // The share of the remaining distance a filter covers in one sample: about 0.13 for 1000 Hz at
    // 44100 Hz, nearing 1 as the cutoff rises.
    return 1.0f -
           std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / static_cast<float>(sampleRate));
}

// One sample of the oscillator at `ph` (0..1 through its period).
[[gnu::always_inline]] inline float WaveSample(Wave wave, float ph, float duty, float noiseValue) {
    switch (wave) {
        case Wave::Square: {
            // Levels that average to zero whatever the duty, so a thin pulse adds no offset.
            const float d = std::clamp(duty, 0.02f, 0.98f);
            // A duty of 0.25 gives 0.75 for a quarter of the period and -0.25 for the rest: 0.1875
            // - 0.1875 = 0.
            return ph < d ? 1.0f - d : -d;
        }
        case Wave::Saw:
            return 1.0f - 2.0f * ph;
        case Wave::Triangle:
            // Rises from -1 to 1 at half the period, then falls back to -1, so the ends meet
            // without a jump.
            return ph < 0.5f ? 4.0f * ph - 1.0f : 3.0f - 4.0f * ph;
        case Wave::Sine:
            return std::sin(2.0f * std::numbers::pi_v<float> * ph);
        case Wave::Noise:
            return noiseValue;
    }
    return 0.0f;
}

// The loudness `t` seconds in: rise, hold (with the punch fading out over it), fall.
[[gnu::always_inline]] inline float Envelope(const SynthParams& p, float t) {
    float env;
    if (t < p.attack) {
        // No division by zero: t starts at 0, so this branch is reached only with an attack above
        // 0.
        env = t / p.attack;
    } else if (t < p.attack + p.sustain) {
        const float into = p.sustain > 0.0f ? (t - p.attack) / p.sustain : 1.0f;
        // A punch of 1 starts the hold at twice the normal level and sinks to 1 just as the decay
        // begins.
        env = 1.0f + p.punch * (1.0f - into);
    } else {
        env = p.decay > 0.0f ? 1.0f - (t - p.attack - p.sustain) / p.decay : 0.0f;
    }
    return std::max(env, 0.0f);
}

}  // namespace

// Sets only the fields present, so the others keep what params came in with. Fields read before a
// fault stay changed, and a caller should not use params after a failure.
bool ReadSynthParams(const JsonReader& r, const nlohmann::json& json, const std::string& path,
                     SynthParams& params) {
    if (!json.is_object()) return r.expected(path, "an object of synthesizer parameters", json);
    for (const auto& [key, value] : json.items()) {
        const std::string at = JsonMember(path, key);
        if (key == "wave") {
            if (!ReadWave(r, value, at, params.wave)) return false;
            continue;
        }
        if (key == "seed") {
            if (!value.is_number_unsigned())
                return r.expected(at, "a whole number of 0 or more", value);
            params.seed = value.get<unsigned>();
            continue;
        }
        // clang 14 (the web build's) cannot capture a structured binding: capture a copy of it.
        const auto field =
            std::find_if(kFloatFields.begin(), kFloatFields.end(),
                         [&name = key](const FloatField& f) { return name == f.name; });
        if (field == kFloatFields.end()) return r.problem(at, "not a synthesizer parameter");
        const std::string range = fmt::format("a number in {}..{}", field->min, field->max);
        if (!value.is_number()) return r.expected(at, range, value);
        const float v = value.get<float>();
        // Written as a negated "inside" test so that a NaN, which fails every comparison, is
        // refused as well.
        if (!(v >= field->min && v <= field->max)) return r.expected(at, range, value);
        params.*(field->member) = v;
    }
    return true;
}

std::vector<float> RenderSynth(const SynthParams& p, int sampleRate) {
    const float rate = static_cast<float>(sampleRate);
    const float dt = 1.0f / rate;
    // Every part may be 0 long, and then the result is empty; Mixer::Play refuses such a clip.
    const size_t total = static_cast<size_t>(std::lround((p.attack + p.sustain + p.decay) * rate));
    std::vector<float> out;
    out.reserve(total);

    // Multiplying by an odd number modulo 2^32 keeps different seeds different while spreading
    // neighbouring ones far apart.
    NoiseSource noise{p.seed * 2654435761u + 1u};
    float noiseValue = noise.next();
    double phase = 0.0;  // 0..1 through the current period
    float octaves = 0.0f, slide = p.slide;
    float duty = p.duty;
    float low = 0.0f, high = 0.0f;
    // With a cutoff of 0 a filter drops out: a low-pass factor of 1 makes low follow the input,
    // and a high-pass factor of 0 keeps high at 0, so nothing is subtracted.
    const float lowK = p.lowPass > 0.0f ? PoleCoefficient(p.lowPass, sampleRate) : 1.0f;
    const float highK = p.highPass > 0.0f ? PoleCoefficient(p.highPass, sampleRate) : 0.0f;

    for (size_t i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) * dt;
        float frequency = p.frequency * std::exp2(octaves);
        if (p.arpeggioTime > 0.0f && t >= p.arpeggioTime) frequency *= p.arpeggioMultiplier;
        if (p.vibratoDepth > 0.0f)
            frequency *= 1.0f + p.vibratoDepth *
                                    std::sin(2.0f * std::numbers::pi_v<float> * p.vibratoRate * t);
        // A falling slide that runs below the floor ends the sound, as the old generators did.
        if (frequency < p.minFrequency && p.slide + p.deltaSlide * t < 0.0f) break;
        // Stays under half the sample rate, 19845 Hz at 44100 Hz. The phase therefore moves by at
        // most 0.45 a sample and passes a period's end at most once.
        frequency = std::min(frequency, rate * 0.45f);

        phase += static_cast<double>(frequency * dt);
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // Noise holds one random level per period, so the frequency sets its coarseness: at
            // 441 Hz and 44100 Hz a level lasts about 100 samples.
            noiseValue = noise.next();
        }
        const float s = WaveSample(p.wave, static_cast<float>(phase), duty, noiseValue);
        const float env = Envelope(p, t);
        low += (s - low) * lowK;
        // A slow average of the low-passed signal; taking it away below leaves what lies above the
        // high-pass cutoff.
        high += (low - high) * highK;
        // Punch can lift the envelope to as much as 5, so the product needs the clamp to stay in a
        // clip's range.
        out.push_back(std::clamp((low - high) * env * p.volume, -1.0f, 1.0f));

        // Slides add up in octaves, not Hz: with a steady slide of -2, half a second gives -1
        // octave, half the starting frequency. Updating after the output lets the first sample use
        // the parameters as given.
        octaves += slide * dt;
        slide += p.deltaSlide * dt;
        duty += p.dutySweep * dt;
    }
    return out;
}

}  // namespace engine
