// The game's sounds and music, described in one JSON file (audio/sounds.json under the asset
// root) and rendered from those descriptions:
//
//   {"effects": {"pick": {"wave": "square", "frequency": 880, ...}, ...},
//    "music":   {"island": {"bpm": 104, "tracks": [...]}}}
//
// An entry that does not read is reported in one line naming the file, the JSON path of the
// fault and what was expected there, and left out; the others still load. Rendering is separate
// from reading, so a run that plays no device (headless, tests) knows every name without spending
// the time to render.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/music.h"
#include "platform/audio/synth.h"

namespace engine {

class SoundBank {
  public:
    // Reads the file, replacing what was loaded. False when the file cannot be read or is not
    // JSON (one log line); entries with faults are logged and skipped.
    bool Load(const std::filesystem::path& file);
    void Clear();

    bool HasEffect(const std::string& name) const { return effects_.count(name) != 0; }
    bool HasMusic(const std::string& name) const { return music_.count(name) != 0; }

    // Renders every effect (every sound, with the music) not rendered yet.
    void RenderEffects();
    void RenderAll();
    // Renders one music loop if it is not yet; false for a name the bank does not have.
    bool RenderMusic(const std::string& name);
    // The rendered clip, or null (an unknown name, or not rendered yet).
    const Clip* Effect(const std::string& name) const;
    const Clip* Music(const std::string& name) const;

  private:
    struct Entry {
        SynthParams synth;
        MusicLoop music;
        std::unique_ptr<Clip> clip;  // stable address: the mixer points at it
    };
    static const Clip* Find(const std::map<std::string, Entry>& from, const std::string& name);
    // Reads the named sounds of one section ("effects" or "music") into `into`.
    static void LoadSection(const std::string& file, const std::string& section,
                            const nlohmann::json& entries, std::map<std::string, Entry>& into,
                            bool effects);

    std::map<std::string, Entry> effects_;
    std::map<std::string, Entry> music_;
};

}  // namespace engine
