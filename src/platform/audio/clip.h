// A rendered sound: mono float samples at the mixer's rate, never changed once made. The
// mixer's voices point at clips; the sound bank owns them for the whole run.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Every clip, the mixer and the audio device run at this rate, mono, as floats in -1..1.
constexpr int kAudioSampleRate = 44100;

struct Clip {
    std::string name;
    std::vector<float> samples;
    bool loop = false;  // music: the end runs straight into the start
};

}  // namespace engine
