/*
 * Turns a JSON description of a loop into samples in two stages. ReadMusicLoop checks the fields
 * and has each track's note text parsed into two parallel lists, the frequency starting at each
 * step and the number of steps it lasts. RenderMusic then synthesizes each note on its own and
 * adds it into a buffer exactly one loop long, wrapping at the end. It relies on what the reader
 * has checked: tracks of equal step count and instrument values within their ranges.
 */
#include "platform/audio/music.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/json_reader.h"

namespace engine {

// Accepts a capital letter, an optional # or b, and one octave digit. Anything else gives 0, which
// callers can tell from a note because a real frequency is above zero.
float NoteFrequency(const std::string& name) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 3) return 0.0f;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kSemitone[letter - 'A'];
    size_t at = 1;
    if (name.size() == 3) {
        if (name[1] == '#')
            ++semitone;
        else if (name[1] == 'b')
            --semitone;
        else
            return 0.0f;
        at = 2;
    }
    if (name[at] < '0' || name[at] > '8') return 0.0f;
    const int octave = name[at] - '0';
    // Semitones above A4, which is semitone 9 of octave 4. C4 gives 0 + 0 - 9 = -9, about 261.6
    // Hz. The octave belongs to the letter, so Cb4 gives -10, the pitch of B3.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::exp2(static_cast<float>(fromA4) / 12.0f);
}

namespace {

// Adds one entry to both lists for each token except a bar, so they stay the same length. "C4 - |
// ." gives lengths 2, 0, 0, with a frequency only at the first step.
bool ReadNotes(const std::string& text, MusicTrack& track, std::string& error) {
    std::istringstream in(text);
    std::string token;
    int last = -1;  // step of the note a "-" holds
    while (in >> token) {
        if (token == "|") continue;
        const int step = static_cast<int>(track.starts.size());
        if (token == "-") {
            track.starts.push_back(0.0f);
            track.lengths.push_back(0);
            // With no note to hold, at the start or after a rest, a "-" is just another silent
            // step.
            if (last >= 0) ++track.lengths[static_cast<size_t>(last)];
            continue;
        }
        if (token == ".") {
            track.starts.push_back(0.0f);
            track.lengths.push_back(0);
            // Forgetting the note here keeps a later "-" from lengthening it across the rest.
            last = -1;
            continue;
        }
        const float f = NoteFrequency(token);
        if (f <= 0.0f) {
            error = fmt::format("step {}: \"{}\" is not a note, \"-\", \".\" or \"|\"", step + 1,
                                token);
            return false;
        }
        track.starts.push_back(f);
        track.lengths.push_back(1);
        last = step;
    }
    return true;
}

// A number within [min, max] at `path`.
bool ReadInRange(const JsonReader& r, const nlohmann::json& value, const std::string& path,
                 float min, float max, float& out) {
    // The type is tested first because get<float>() throws on a value such as a string.
    if (!value.is_number() || value.get<float>() < min || value.get<float>() > max)
        return r.expected(path, fmt::format("a number in {}..{}", min, max), value);
    out = value.get<float>();
    return true;
}

bool ReadTrack(const JsonReader& r, const nlohmann::json& json, const std::string& path,
               MusicTrack& track) {
    if (!json.is_object()) return r.expected(path, "an object of track fields", json);
    for (const auto& [key, value] : json.items()) {
        const std::string at = JsonMember(path, key);
        if (key == "instrument") {
            if (!ReadSynthParams(r, value, at, track.instrument)) return false;
        } else if (key == "volume") {
            if (!ReadInRange(r, value, at, 0.0f, 1.0f, track.volume)) return false;
        } else if (key == "notes") {
            if (!value.is_string()) return r.expected(at, "a text of notes", value);
            std::string error;
            if (!ReadNotes(value.get<std::string>(), track, error)) return r.problem(at, error);
        } else {
            return r.problem(at, "not a track field");
        }
    }
    // Catches both a missing "notes" field and a text holding only bars.
    if (track.starts.empty()) return r.problem(path, "no notes");
    return true;
}

}  // namespace

bool ReadMusicLoop(const JsonReader& r, const nlohmann::json& json, const std::string& path,
                   MusicLoop& loop) {
    if (!json.is_object()) return r.expected(path, "an object of music fields", json);
    const std::string tracks = JsonMember(path, "tracks");
    for (const auto& [key, value] : json.items()) {
        const std::string at = JsonMember(path, key);
        if (key == "bpm") {
            if (!ReadInRange(r, value, at, 20.0f, 400.0f, loop.bpm)) return false;
        } else if (key == "steps_per_beat") {
            if (!value.is_number_integer() || value.get<int>() < 1 || value.get<int>() > 16)
                return r.expected(at, "a whole number in 1..16", value);
            loop.stepsPerBeat = value.get<int>();
        } else if (key == "volume") {
            if (!ReadInRange(r, value, at, 0.0f, 1.0f, loop.volume)) return false;
        } else if (key == "tracks") {
            if (!value.is_array() || value.empty())
                return r.expected(at, "a non-empty list of tracks", value);
            for (size_t i = 0; i < value.size(); ++i) {
                MusicTrack track;
                if (!ReadTrack(r, value[i], JsonIndex(tracks, i), track)) return false;
                loop.tracks.push_back(std::move(track));
            }
        } else {
            return r.problem(at, "not a music field");
        }
    }
    if (loop.tracks.empty()) return r.problem(path, "missing \"tracks\"");
    // MusicLoop::steps() looks at the first track alone, so a longer track would wrap onto the
    // loop's start and a shorter one would leave a gap.
    for (size_t i = 1; i < loop.tracks.size(); ++i)
        if (loop.tracks[i].starts.size() != loop.tracks[0].starts.size())
            return r.problem(JsonIndex(tracks, i),
                             fmt::format("{} steps, {} has {}", loop.tracks[i].starts.size(),
                                         JsonIndex(tracks, 0), loop.tracks[0].starts.size()));
    return true;
}

std::vector<float> RenderMusic(const MusicLoop& loop, int sampleRate) {
    const double step = loop.stepSeconds();
    // The total is rounded once. At 120 bpm and 2 steps a beat a step is 0.25 s, so 16 steps at
    // 44100 Hz make 176400 samples.
    const size_t length = static_cast<size_t>(std::llround(loop.steps() * step * sampleRate));
    std::vector<float> out(length, 0.0f);
    if (length == 0) return out;
    for (const MusicTrack& track : loop.tracks) {
        for (size_t s = 0; s < track.starts.size(); ++s) {
            if (track.starts[s] <= 0.0f) continue;
            SynthParams note = track.instrument;
            note.frequency = track.starts[s];
            // The note holds for its steps, less its attack, or for the instrument's sustain if
            // that is shorter (a drum), then rings out over its decay.
            const float held = static_cast<float>(track.lengths[s] * step) - note.attack - 0.01f;
            // Two steps of 0.25 s with a 0.01 s attack leave 0.48 s, cut to 0.1 s if that is the
            // instrument's sustain. A step shorter than the attack goes negative and becomes 0.
            // The clamp needs a sustain of 0 or more, which ReadSynthParams ensures.
            note.sustain = std::clamp(held, 0.0f, track.instrument.sustain);
            const std::vector<float> samples = RenderSynth(note, sampleRate);
            // Each start is computed from the step number, not added up, so rounding errors do not
            // build into drift.
            size_t at = static_cast<size_t>(std::llround(s * step * sampleRate)) % length;
            const float gain = track.volume * loop.volume;
            for (float v : samples) {
                out[at] += v * gain;
                if (++at == length) at = 0;
            }
        }
    }
    // Overlapping notes can sum past full scale, and a clip's samples must stay within -1..1.
    for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
    return out;
}

}  // namespace engine
