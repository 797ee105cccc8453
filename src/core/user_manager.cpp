/*
 * Holds the player's profile in memory and carries it to and from the stored settings. OnLoad
 * reads each key, repairs bad values with a warning and passes the numbers and flags through the
 * same setters the game uses. A setter or job call that alters something raises isChanged, and
 * OnSave writes the whole profile only while that flag is up. The joystick setting also drives
 * hooks held in one static owner outside the profile object.
 */
#include "core/user_manager.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/tq_config.h"
#include "platform/assets/component_registry.h"
#include "platform/device/log.h"
#include "platform/device/stored_settings.h"

TALKISLE_COMPONENT(UserManager);

namespace {

// The stored keys: renaming one loses every player's progress (docs/names.md).
constexpr const char* kLikes = "usr_likes";
constexpr const char* kLevel = "usr_level";
constexpr const char* kHaptic = "usr_haptic";
constexpr const char* kUseStick = "usr_useStick";
constexpr const char* kRemoveAds = "usr_removeAds";
constexpr const char* kSound = "usr_sound";
constexpr const char* kMusic = "usr_music";
constexpr const char* kJobs = "usr_jobs";
// Where each heard job was first heard, beside the list itself.
constexpr const char* kJobIslands = "usr_jobIslands";

// Built on first use, so hooks can be installed before any UserManager exists.
UserManager::JoystickOwner& joystickOwner() {
    static UserManager::JoystickOwner owner;
    return owner;
}

std::string FlagText(bool value) {
    return value ? "True" : "False";
}

// The word of a stored flag, trimmed and in lower case.
std::string FlagWord(std::string_view text) {
    // The cast matters: std::isspace and std::tolower are undefined for a negative char, which a
    // byte above 127 becomes where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string word(text);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// A stored flag: "True" or "False" in any letter case, blanks around allowed. The game never
// writes anything else; other text reads as the key's default, with one log line.
bool ReadFlag(const char* key, const char* defText, bool def) {
    // A missing key comes back as defText and is parsed like stored text, while def is used only
    // for unreadable text, so a changed default has to be changed in both. Stored text " TRUE "
    // becomes "true" and reads as true.
    const std::string text = engine::StoredSettings::GetString(key, defText);
    const std::string word = FlagWord(text);
    if (word == "true") return true;
    if (word == "false") return false;
    engine::Log::Warning(fmt::format(
        "stored setting {}: \"{}\" is neither True nor False; using {}", key, text, FlagText(def)));
    return def;
}

}  // namespace

UserManager::JoystickOwner UserManager::SetJoystickOwner(JoystickOwner owner) {
    return std::exchange(joystickOwner(), std::move(owner));
}

void UserManager::MyLikes(int32_t value) {
    // Clamped before the comparison, so asking for 2,000,000,000 when already at the upper limit
    // counts as no change.
    value = std::clamp(value, -kMaxLikes, kMaxLikes);
    if (value == _myLikes) return;
    _myLikes = value;
    isChanged = true;
}

void UserManager::AddLikes(int64_t delta) {
    // Summed in 64 bits: 999,999,990 plus 50 gives 1,000,000,040, which is cut to 1,000,000,000
    // and then fits the narrowing cast.
    MyLikes(static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{_myLikes} + delta, -kMaxLikes, kMaxLikes)));
}

void UserManager::Level(int32_t value) {
    // Caps the upper end only; OnLoad raises a level that is too low before calling this.
    value = std::min(value, kMaxLevel);
    if (value == _level) return;
    _level = value;
    isChanged = true;
}

void UserManager::AvailableHaptic(bool value) {
    if (value == _isHaptic) return;
    _isHaptic = value;
    isChanged = true;
}

// There is no early return on an equal value, because the setting may already match while the
// on-screen joystick does not. The value is stored before the hooks run, so a hook that asks
// UseJoystick() gets the new one.
void UserManager::UseJoystick(bool value) {
    _useJoystick = value;
    const JoystickOwner& owner = joystickOwner();
    if (owner.exists) {
        const bool exists = owner.exists();
        if (value && !exists && owner.create) owner.create();
        if (!value && exists && owner.destroy) owner.destroy();
    }
    isChanged = true;
}

void UserManager::RemoveAds(bool value) {
    if (value == _removeAds) return;
    _removeAds = value;
    isChanged = true;
}

void UserManager::UseSound(bool value) {
    if (value == _useSound) return;
    _useSound = value;
    isChanged = true;
}

void UserManager::UseMusic(bool value) {
    if (value == _useMusic) return;
    _useMusic = value;
    isChanged = true;
}

bool UserManager::HearJob(int32_t jobId) {
    // The current level is passed as the island where the job was heard.
    if (!_jobs.Hear(jobId, _level)) return false;
    isChanged = true;
    return true;
}

void UserManager::ClearJobs() {
    if (_jobs.size() == 0) return;
    _jobs.Clear();
    isChanged = true;
}

void UserManager::OnLoad() {
    const int32_t likes = engine::StoredSettings::GetInt(kLikes, TQConfig::Init_Likes);
    if (likes < -kMaxLikes || likes > kMaxLikes)
        engine::Log::Warning(fmt::format("stored setting {}: {} likes is out of range; keeping {}",
                                         kLikes, likes, std::clamp(likes, -kMaxLikes, kMaxLikes)));
    MyLikes(likes);

    int32_t level = engine::StoredSettings::GetInt(kLevel, TQConfig::Init_Lv);
    if (level < TQConfig::Init_Lv) {
        // Only a damaged or hand-edited file holds this; no level below the first exists.
        engine::Log::Warning(
            fmt::format("stored setting {}: level {} is below {}; opening level {}", kLevel, level,
                        TQConfig::Init_Lv, TQConfig::Init_Lv));
        level = TQConfig::Init_Lv;
    } else if (level > kMaxLevel) {
        engine::Log::Warning(
            fmt::format("stored setting {}: level {} is out of range; opening level {}", kLevel,
                        level, kMaxLevel));
        level = kMaxLevel;
    }
    Level(level);

    AvailableHaptic(ReadFlag(kHaptic, "True", TQConfig::INIT_HAPTIC));
    UseJoystick(ReadFlag(kUseStick, "False", TQConfig::Init_UseJoystick));
    RemoveAds(ReadFlag(kRemoveAds, "false", false));
    UseSound(ReadFlag(kSound, "True", true));
    UseMusic(ReadFlag(kMusic, "True", true));
    std::vector<std::string> problems;
    // Replaces the whole list, so loading again does not add to the jobs already in memory.
    _jobs = HeardJobs::Parse(engine::StoredSettings::GetString(kJobs, ""),
                             engine::StoredSettings::GetString(kJobIslands, ""), problems);
    for (const std::string& problem : problems)
        engine::Log::Warning(fmt::format("stored setting {}: {}; left out", kJobs, problem));

    // Has to follow the setters above, which raise the flag. A repaired value is therefore written
    // back only once a later change lets OnSave run.
    isChanged = false;
    isLoaded = true;
}

void UserManager::OnSave() {
    if (!isChanged) return;
    engine::StoredSettings::SetInt(kLikes, _myLikes);
    engine::StoredSettings::SetInt(kLevel, _level);
    engine::StoredSettings::SetString(kHaptic, FlagText(_isHaptic));
    engine::StoredSettings::SetString(kUseStick, FlagText(_useJoystick));
    engine::StoredSettings::SetString(kRemoveAds, FlagText(_removeAds));
    engine::StoredSettings::SetString(kSound, FlagText(_useSound));
    engine::StoredSettings::SetString(kMusic, FlagText(_useMusic));
    engine::StoredSettings::SetString(kJobs, _jobs.IdsText());
    engine::StoredSettings::SetString(kJobIslands, _jobs.IslandsText());
    isChanged = false;
    // A write that did not reach storage (logged by the settings) stays a change, so the next
    // save tries again instead of finding nothing to do.
    if (!engine::StoredSettings::Flush()) isChanged = true;
}

// isChanged is left alone too: with a change pending the next OnSave writes the full profile back,
// otherwise it writes nothing.
void UserManager::DeleteAll() {
    engine::StoredSettings::DeleteAll();
}
