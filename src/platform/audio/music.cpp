/*
 * Turns a JSON description of a tune into one buffer of samples. ReadMusicLoop checks the fields
 * and hands each track to ReadTrack, which passes the instrument to ReadSynthParams and the note
 * text to ReadNotes; that fills two lists, a frequency and a step count for each step. RenderMusic
 * then synthesizes each note on its own and adds it into the loop. It relies on the checks made
 * while reading, above all that the tracks are equally long.
 */
#include "platform/audio/music.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

// Counts semitones from A4; twelve of them double the frequency. C4 gives 0 - 9 = -9, so 440 *
// 2^(-9/12) = 261.6 Hz. Bb2 gives -24 + 10 - 9 = -23, about 116.5 Hz.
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
    // The semitone may be -1 (Cb) or 12 (B#); the sum carries it into the next octave, so Cb4 is
    // B3.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::exp2(static_cast<float>(fromA4) / 12.0f);
}

namespace {

// "C4 - E4 ." gives starts 261.6, 0, 329.6, 0 and lengths 2, 0, 1, 0. Both lists grow by one for
// each token but a bar, so their indexes are step numbers.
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
            // A hold at the very start or after a rest is a silent step, not an error.
            if (last >= 0) ++track.lengths[static_cast<size_t>(last)];
            continue;
        }
        if (token == ".") {
            track.starts.push_back(0.0f);
            track.lengths.push_back(0);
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

bool ReadTrack(const nlohmann::json& json, MusicTrack& track, std::string& error) {
    if (!json.is_object()) {
        error = "is not an object";
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "instrument") {
            if (!ReadSynthParams(value, track.instrument, error)) {
                error = "instrument: " + error;
                return false;
            }
        } else if (key == "volume") {
            if (!value.is_number() || value.get<float>() < 0.0f || value.get<float>() > 1.0f) {
                error = fmt::format("\"volume\": {} is not a number in 0..1", value.dump());
                return false;
            }
            track.volume = value.get<float>();
        } else if (key == "notes") {
            if (!value.is_string()) {
                error = "\"notes\" is not a text";
                return false;
            }
            if (!ReadNotes(value.get<std::string>(), track, error)) return false;
        } else {
            error = fmt::format("\"{}\" is not a track field", key);
            return false;
        }
    }
    // Also catches a "notes" text that is empty or has only bars; a track of rests alone passes.
    if (track.starts.empty()) {
        error = "has no notes";
        return false;
    }
    return true;
}

}  // namespace

bool ReadMusicLoop(const nlohmann::json& json, MusicLoop& loop, std::string& error) {
    if (!json.is_object()) {
        error = "a music loop is a JSON object";
        return false;
    }
    // A field left out keeps the default of MusicLoop. After a failure the loop may be partly
    // filled, so a caller has to drop it, as the sound bank does.
    for (const auto& [key, value] : json.items()) {
        if (key == "bpm") {
            if (!value.is_number() || value.get<float>() < 20.0f || value.get<float>() > 400.0f) {
                error = fmt::format("\"bpm\": {} is not a tempo in 20..400", value.dump());
                return false;
            }
            loop.bpm = value.get<float>();
        } else if (key == "steps_per_beat") {
            if (!value.is_number_integer() || value.get<int>() < 1 || value.get<int>() > 16) {
                error = fmt::format("\"steps_per_beat\": {} is not a whole number in 1..16",
                                    value.dump());
                return false;
            }
            loop.stepsPerBeat = value.get<int>();
        } else if (key == "volume") {
            if (!value.is_number() || value.get<float>() < 0.0f || value.get<float>() > 1.0f) {
                error = fmt::format("\"volume\": {} is not a number in 0..1", value.dump());
                return false;
            }
            loop.volume = value.get<float>();
        } else if (key == "tracks") {
            if (!value.is_array() || value.empty()) {
                error = "\"tracks\" is not a list of tracks";
                return false;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                MusicTrack track;
                if (!ReadTrack(value[i], track, error)) {
                    error = fmt::format("track {}: {}", i + 1, error);
                    return false;
                }
                loop.tracks.push_back(std::move(track));
            }
        } else {
            error = fmt::format("\"{}\" is not a music field", key);
            return false;
        }
    }
    if (loop.tracks.empty()) {
        error = "a music loop needs \"tracks\"";
        return false;
    }
    // steps() looks at the first track only, so the rendered length fits the others only if they
    // match it.
    for (size_t i = 1; i < loop.tracks.size(); ++i)
        if (loop.tracks[i].starts.size() != loop.tracks[0].starts.size()) {
            error = fmt::format("track {} has {} steps, track 1 has {}", i + 1,
                                loop.tracks[i].starts.size(), loop.tracks[0].starts.size());
            return false;
        }
    return true;
}

std::vector<float> RenderMusic(const MusicLoop& loop, int sampleRate) {
    const double step = loop.stepSeconds();
    // At 104 bpm and 2 steps a beat a step is 0.2885 s, and 16 steps come to 203538 samples.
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
            // Two steps of 0.2885 s with an attack of 0.01 s leave 0.557 s to hold; an instrument
            // sustain of 0.1 s cuts that to 0.1 s. Steps shorter than the attack give 0, not a
            // negative length.
            note.sustain = std::clamp(held, 0.0f, track.instrument.sustain);
            const std::vector<float> samples = RenderSynth(note, sampleRate);
            // Worked out from the step number and not by adding up rounded steps, so late notes do
            // not drift. The remainder keeps a start that rounds up to the length inside the
            // buffer.
            size_t at = static_cast<size_t>(std::llround(s * step * sampleRate)) % length;
            const float gain = track.volume * loop.volume;
            for (float v : samples) {
                out[at] += v * gain;
                // A note longer than the loop goes round more than once and adds to itself.
                if (++at == length) at = 0;
            }
        }
    }
    for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
    return out;
}

}  // namespace engine
