/*
 * Keeps the sound state of the whole process in one function-local object and turns effect and
 * music names into clips played on a mixer that an audio device pulls from. Start creates the
 * mixer and device as a pair, and CloseDevice and Reset drop them together, so the playing code
 * needs to test only the mixer. Without them, names are still checked against the bank and traced,
 * and the current music is still tracked.
 */
#include "platform/audio/audio.h"

#include <fmt/format.h>

#include <memory>
#include <set>

#include "platform/assets/asset_root.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_bank.h"
#include "platform/device/log.h"
#include "platform/device/test_reset.h"
#include "platform/device/trace.h"

namespace engine {

namespace {

constexpr const char* kBankFile = "audio/sounds.json";

struct AudioState {
    AudioDeviceOpener opener = nullptr;
    SoundBank bank;
    bool bankLoaded = false;
    // The device pulls from the mixer, so it is closed first.
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<AudioDevice> device;
    std::string music;
    bool suspended = false;
    std::set<std::string> reported;  // unknown names already logged
};

AudioState& state() {
    static AudioState s;
    return s;
}

SoundBank& Bank() {
    AudioState& s = state();
    if (!s.bankLoaded) {
        // Set before loading, so the bank file is read once whatever the outcome; only Reset
        // allows another read.
        s.bankLoaded = true;
        s.bank.Load(AssetRoot::Resolve(kBankFile));
    }
    return s.bank;
}

void ReportUnknown(const char* kind, const std::string& name) {
    // The set holds the name without its kind: a name reported as an effect is not logged again as
    // music.
    if (state().reported.insert(name).second)
        Log::Error(fmt::format("sounds: no {} \"{}\" in {}", kind, name,
                               AssetRoot::Resolve(kBankFile).string()));
}

void Traced(const std::string& name) {
    Trace::Event("sound", {{"name", name}});
}

}  // namespace

void Audio::SetDeviceOpener(AudioDeviceOpener opener) {
    state().opener = opener;
}

void Audio::Start() {
    AudioState& s = state();
    SoundBank& bank = Bank();
    if (!s.opener || s.device) return;
    auto mixer = std::make_unique<Mixer>();
    std::string error;
    auto device = s.opener(*mixer, error);
    if (!device) {
        Log::Warning(fmt::format("sound: no audio device ({}); playing silent", error));
        s.opener = nullptr;  // asked once
        return;
    }
    // The effects now, before the first frame; a music loop (the longest to render) when it is
    // first played, which is after the boot screen.
    bank.RenderEffects();
    // Moving the pointer leaves the Mixer at the same address, so the reference handed to the
    // opener stays valid.
    s.mixer = std::move(mixer);
    s.device = std::move(device);
    // Applies a suspension requested before the device existed.
    s.device->SetPaused(s.suspended);
    Log::Info(fmt::format("sound: {}", s.device->Describe()));
}

void Audio::Play(const std::string& name, float volume) {
    AudioState& s = state();
    SoundBank& bank = Bank();
    if (!bank.HasEffect(name)) return ReportUnknown("effect", name);
    Traced(name);
    if (s.mixer)
        if (const Clip* clip = bank.Effect(name)) s.mixer->Play(*clip, volume, AudioBus::Effects);
}

void Audio::PlayMusic(const std::string& name) {
    AudioState& s = state();
    SoundBank& bank = Bank();
    if (name == s.music) return;
    // An unknown name returns before StopMusic, so the current music plays on.
    if (!bank.HasMusic(name)) return ReportUnknown("music", name);
    // Must come before the assignment below, since StopMusic clears the stored name.
    StopMusic();
    s.music = name;
    Traced(name);
    if (s.mixer && bank.RenderMusic(name))
        if (const Clip* clip = bank.Music(name)) s.mixer->Play(*clip, 1.0f, AudioBus::Music);
}

void Audio::StopMusic(float seconds) {
    AudioState& s = state();
    // With no music recorded, a repeated stop does not restart the fade.
    if (s.music.empty()) return;
    s.music.clear();
    if (s.mixer) s.mixer->StopBus(AudioBus::Music, seconds);
}

void Audio::SetMusicGain(float gain, float seconds) {
    if (Mixer* m = state().mixer.get()) m->SetBusGain(AudioBus::Music, gain, seconds);
}

const std::string& Audio::Music() {
    return state().music;
}

void Audio::SetSuspended(bool suspended) {
    AudioState& s = state();
    if (s.suspended == suspended) return;
    s.suspended = suspended;
    if (s.device) s.device->SetPaused(suspended);
}

bool Audio::Suspended() {
    return state().suspended;
}
bool Audio::HasDevice() {
    return state().device != nullptr;
}

// Keeps the bank and the music name, so PlayMusic with that same name still returns early. Start
// opens nothing until SetDeviceOpener is called again.
void Audio::CloseDevice() {
    AudioState& s = state();
    s.device.reset();
    s.mixer.reset();
    s.opener = nullptr;
}

void Audio::Reset() {
    AudioState& s = state();
    s.device.reset();
    s.mixer.reset();
    s.bank.Clear();
    s.bankLoaded = false;
    s.music.clear();
    s.suspended = false;
    s.reported.clear();
    s.opener = nullptr;
}

TALKISLE_TEST_RESET(Audio, Services, Audio::Reset);

}  // namespace engine
