/*
 * Reads named sound descriptions from JSON into two maps and renders them to clips on request.
 * Load must come first; a render call then fills in an entry's clip once, and Effect and Music
 * hand out plain pointers to it. Those pointers stay good until Clear or the next Load, which
 * destroys the clips.
 */
#include "platform/audio/sound_bank.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/assets/json_reader.h"
#include "platform/assets/template_store.h"
#include "platform/assets/text_resources.h"
#include "platform/device/log.h"

namespace engine {

bool SoundBank::Load(const std::filesystem::path& path) {
    // Done before reading, so a failed load leaves the bank empty rather than holding the earlier
    // sounds.
    Clear();
    const std::string file = path.string();
    const std::optional<std::string> text = TextResources::ReadFile(file);
    if (!text) {
        Log::Error(file + ": cannot read the file; the game plays silent");
        return false;
    }
    std::string error;
    const std::optional<nlohmann::json> json = TemplateStore::ParseJson(*text, file, error);
    if (!json) {
        Log::Error(error + "; the game plays silent");
        return false;
    }
    if (!json->is_object()) {
        Log::Error(file +
                   ": line 1, column 1: expected an object of \"effects\" and \"music\"; the "
                   "game plays silent");
        return false;
    }
    // Faults at this level are logged and passed over, so one bad section does not cost the other.
    // LoadSection uses a reader that throws instead.
    const JsonReader logging(file, JsonReader::OnProblem::LogAndKeepDefault);
    for (const auto& [section, entries] : json->items()) {
        const bool effects = section == "effects";
        if (!effects && section != "music")
            logging.problem(section, "not \"effects\" or \"music\"; skipped");
        else if (!entries.is_object())
            logging.expected(section, "an object of named sounds", entries);
        else
            LoadSection(file, section, entries, effects ? effects_ : music_, effects);
    }
    return true;
}

void SoundBank::LoadSection(const std::string& file, const std::string& section,
                            const nlohmann::json& entries, std::map<std::string, Entry>& into,
                            bool effects) {
    // An entry is read whole or left out, with the first problem it has.
    const JsonReader failing(file, JsonReader::OnProblem::Fail);
    for (const auto& [name, value] : entries.items()) {
        const std::string path = JsonMember(section, name);
        // A fresh entry each time: when the read throws halfway, the partly filled one is dropped
        // and never reaches the map.
        Entry entry;
        try {
            if (effects)
                ReadSynthParams(failing, value, path, entry.synth);
            else
                ReadMusicLoop(failing, value, path, entry.music);
        } catch (const JsonReadError& e) {
            Log::Error(std::string(e.what()) + "; left out");
            continue;
        }
        into.emplace(name, std::move(entry));
    }
}

// Frees the clips as well, so no mixer voice may still be playing one of them.
void SoundBank::Clear() {
    effects_.clear();
    music_.clear();
}

// Entries that already have a clip are left alone. Rendering them again would free samples a voice
// may be pointing at.
void SoundBank::RenderEffects() {
    for (auto& [name, e] : effects_)
        if (!e.clip)
            e.clip =
                std::make_unique<Clip>(Clip{name, RenderSynth(e.synth, kAudioSampleRate), false});
}

// True means the clip exists afterwards, whether it was made now or by an earlier call.
bool SoundBank::RenderMusic(const std::string& name) {
    const auto it = music_.find(name);
    if (it == music_.end()) return false;
    Entry& e = it->second;
    if (!e.clip)
        e.clip = std::make_unique<Clip>(
            Clip{name, engine::RenderMusic(e.music, kAudioSampleRate), true});
    return true;
}

void SoundBank::RenderAll() {
    RenderEffects();
    for (const auto& [name, e] : music_) RenderMusic(name);
}

// An entry that was loaded but not rendered holds an empty pointer, so it gives null just like an
// unknown name.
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
