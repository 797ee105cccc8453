// A music loop written as steps: a tempo and a few tracks, each an instrument (synthesizer
// parameters, their frequency set by the notes) and a line of notes, one token a step:
//
//   {"bpm": 104, "steps_per_beat": 2, "volume": 0.5,
//    "tracks": [{"instrument": {"wave": "triangle", "decay": 0.2}, "volume": 0.7,
//                "notes": "C4 - E4 . G4 - - . | A3 ..."}]}
//
// A note name (C4, F#3, Bb2; octave 0..8) starts a note, "-" holds the one before, "." rests,
// "|" marks a bar and takes no time. A note holds for its steps or for the instrument's
// "sustain", whichever is shorter, then rings out over its "decay". Every track has the same
// number of steps. The loop is
// rendered once into one clip whose end runs seamlessly into its start: a note still ringing
// at the end wraps round to the beginning.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/audio/synth.h"

namespace engine {

struct MusicTrack {
    SynthParams instrument;
    float volume = 1.0f;
    // Per step: the frequency of a note starting there (Hz), 0 for a hold or a rest.
    std::vector<float> starts;
    // Per step: how many steps the note starting there lasts.
    std::vector<int> lengths;
};

struct MusicLoop {
    float bpm = 100.0f;
    int stepsPerBeat = 2;
    float volume = 0.5f;
    std::vector<MusicTrack> tracks;

    int steps() const { return tracks.empty() ? 0 : static_cast<int>(tracks[0].starts.size()); }
    double stepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
};

// The frequency of a note name ("A4" = 440 Hz), or 0 when it is not one.
float NoteFrequency(const std::string& name);

class JsonReader;

// Reads the loop of `json`, at `path` in the reader's file. A problem goes to `r` with the path
// of the field, the track or the step that is wrong, and the answer is false (a failing reader
// throws instead).
bool ReadMusicLoop(const JsonReader& r, const nlohmann::json& json, const std::string& path,
                   MusicLoop& loop);

// The whole loop, one pass of its steps long, at `sampleRate`.
std::vector<float> RenderMusic(const MusicLoop& loop, int sampleRate);

}  // namespace engine
