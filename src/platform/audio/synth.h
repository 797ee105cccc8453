// A small synthesizer in the manner of the classic retro sound-effect generators: one
// oscillator (square, saw, triangle, sine or noise) with a pitch that slides, a vibrato, one
// pitch jump, a square duty that sweeps, an attack-sustain-punch-decay envelope and a low- and
// high-pass filter. Each game sound is one set of these parameters, read from the sound bank's
// JSON, so sounds are tuned in data and rendered when the game starts.
//
//   {"wave": "square", "frequency": 660, "slide": 1.5, "attack": 0.005, "sustain": 0.04,
//    "decay": 0.12, "volume": 0.5}
//
// Times are in seconds, frequencies in Hz, slides in octaves per second.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

enum class Wave { Square, Saw, Triangle, Sine, Noise };

struct SynthParams {
    Wave wave = Wave::Square;
    float frequency = 440.0f;
    float minFrequency = 20.0f;       // the sound ends when a falling slide reaches it
    float slide = 0.0f;               // octaves per second
    float deltaSlide = 0.0f;          // octaves per second, per second
    float vibratoDepth = 0.0f;        // fraction of the frequency
    float vibratoRate = 0.0f;         // Hz
    float arpeggioMultiplier = 1.0f;  // the pitch jumps by this factor ...
    float arpeggioTime = 0.0f;        // ... this long after the start (0: never)
    float duty = 0.5f;                // square: share of the period that is high
    float dutySweep = 0.0f;           // per second
    float attack = 0.0f;
    float sustain = 0.1f;
    float punch = 0.0f;  // extra loudness at the start of the sustain, fading over it
    float decay = 0.1f;
    float lowPass = 0.0f;   // cut-off in Hz, 0: off
    float highPass = 0.0f;  // cut-off in Hz, 0: off
    float volume = 0.5f;
    unsigned seed = 1;  // noise: the same seed, the same sound
};

class JsonReader;

// Reads the parameters of `json`, at `path` in the reader's file, over the defaults. A problem
// (an unknown field, a wrong type, a value out of range) goes to `r` with its path, and the
// answer is false (a failing reader throws instead).
bool ReadSynthParams(const JsonReader& r, const nlohmann::json& json, const std::string& path,
                     SynthParams& params);

// The whole sound, attack to the end of the decay, at `sampleRate`.
std::vector<float> RenderSynth(const SynthParams& params, int sampleRate);

}  // namespace engine
