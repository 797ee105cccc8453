/*
 * Keeps named sounds in two maps, first as checked parameters and later with the clip rendered
 * from them. Load fills the maps, the render calls add clips where there are none, and Effect and
 * Music look clips up, so a name gives null until its render call has run. The clips live in the
 * maps: the pointers given out stay good until Clear, which Load calls first.
 */
#include "platform/audio/sound_bank.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/device/log.h"

namespace engine {

bool SoundBank::Load(const std::filesystem::path& file) {
    // Comes before the file is opened, so a load that fails leaves the bank empty and not with the
    // old sounds.
    Clear();
    std::ifstream in(file);
    if (!in) {
        Log::Error(fmt::format("sounds: cannot read {}; the game plays silent", file.string()));
        return false;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(fmt::format("sounds: {}: not JSON (byte {}); the game plays silent",
                               file.string(), e.byte));
        return false;
    }
    if (!json.is_object()) {
        Log::Error(fmt::format("sounds: {}: not a JSON object of \"effects\" and \"music\"",
                               file.string()));
        return false;
    }
    for (const auto& [section, entries] : json.items()) {
        const bool effects = section == "effects";
        if (!effects && section != "music") {
            Log::Error(fmt::format("sounds: {}: \"{}\" is not \"effects\" or \"music\"; skipped",
                                   file.string(), section));
            continue;
        }
        if (!entries.is_object()) {
            Log::Error(fmt::format("sounds: {}: \"{}\" is not an object of named sounds",
                                   file.string(), section));
            continue;
        }
        for (const auto& [name, value] : entries.items()) {
            // Made anew for each name: what a failed read had already filled in goes away with it.
            Entry entry;
            std::string error;
            const bool ok = effects ? ReadSynthParams(value, entry.synth, error)
                                    : ReadMusicLoop(value, entry.music, error);
            if (!ok) {
                Log::Error(fmt::format("sounds: {}: {}/{}: {}; left out", file.string(), section,
                                       name, error));
                continue;
            }
            (effects ? effects_ : music_).emplace(name, std::move(entry));
        }
    }
    // True even if sections or entries were left out.
    return true;
}

// Destroys the clips, so no voice may still be playing one of them.
void SoundBank::Clear() {
    effects_.clear();
    music_.clear();
}

void SoundBank::RenderEffects() {
    for (auto& [name, e] : effects_)
        if (!e.clip)
            e.clip =
                std::make_unique<Clip>(Clip{name, RenderSynth(e.synth, kAudioSampleRate), false});
}

bool SoundBank::RenderMusic(const std::string& name) {
    const auto it = music_.find(name);
    if (it == music_.end()) return false;
    Entry& e = it->second;
    // An existing clip is kept, since a voice may be playing it. The engine:: below is needed
    // because the member of the same name hides the free function.
    if (!e.clip)
        e.clip = std::make_unique<Clip>(
            Clip{name, engine::RenderMusic(e.music, kAudioSampleRate), true});
    return true;
}

void SoundBank::RenderAll() {
    RenderEffects();
    for (const auto& [name, e] : music_) RenderMusic(name);
}

const Clip* SoundBank::Find(const std::map<std::string, Entry>& from, const std::string& name) {
    const auto it = from.find(name);
    return it == from.end() ? nullptr : it->second.clip.get();
}

const Clip* SoundBank::Effect(const std::string& name) const {
    return Find(effects_, name);
}
const Clip* SoundBank::Music(const std::string& name) const {
    return Find(music_, name);
}

}  // namespace engine
