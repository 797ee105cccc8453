// The player's profile: total likes, the level the player is on, and five settings (vibration
// allowed, joystick or touch steering, ads removed, sound effects on, music on). Loaded once per
// run from the stored settings, tracked for changes, and written back in one go by OnSave.
//
//   UserManager* user = UserManager::Inst();
//   if (!user->isLoaded) user->OnLoad();
//   user->MyLikes(user->MyLikes() + likes);
//   user->OnSave();
#pragma once

#include <cstdint>
#include <functional>

#include "core/g_singleton_mono.h"
#include "core/heard_jobs.h"

class UserManager : public GSingletonMono<UserManager> {
  public:
    // The game flow's on-screen joystick, as UseJoystick reaches it. The game flow installs its
    // own (SetJoystickOwner, which returns the one it replaces); with none installed the
    // steering setting is only stored.
    struct JoystickOwner {
        std::function<bool()> exists;   // the joystick is there
        std::function<void()> create;   // make it
        std::function<void()> destroy;  // remove it
    };
    static JoystickOwner SetJoystickOwner(JoystickOwner owner);

    // A value changed since the last load or save.
    bool isChanged = false;
    // OnLoad has completed.
    bool isLoaded = false;

    // The stored totals are kept within these, on load and on every change.
    static constexpr int32_t kMaxLikes = 1'000'000'000;
    static constexpr int32_t kMaxLevel = 1'000'000;

    int32_t MyLikes() const { return _myLikes; }
    void MyLikes(int32_t value);
    // Adds to the likes, stopping at the range's ends instead of wrapping.
    void AddLikes(int64_t delta);
    int32_t Level() const { return _level; }
    void Level(int32_t value);
    bool AvailableHaptic() const { return _isHaptic; }
    void AvailableHaptic(bool value);
    bool UseJoystick() const { return _useJoystick; }
    // Always counts as a change; creates or removes the on-screen joystick to match.
    void UseJoystick(bool value);
    bool RemoveAds() const { return _removeAds; }
    void RemoveAds(bool value);
    bool UseSound() const { return _useSound; }
    void UseSound(bool value);
    bool UseMusic() const { return _useMusic; }
    void UseMusic(bool value);
    // The jobs heard so far, for the journal.
    const HeardJobs& Jobs() const { return _jobs; }
    // Records the job table id `jobId` as heard on the player's current island; true (and a
    // change) the first time.
    bool HearJob(int32_t jobId);
    // Forgets every heard job (progress reset).
    void ClearJobs();

    // Reads the stored keys (missing ones give the first-launch defaults). A freshly
    // loaded profile counts as unchanged.
    void OnLoad();
    // Writes every key and flushes them to storage, when something changed.
    void OnSave();
    // Deletes every stored setting of the game; the profile in memory stays as it is.
    void DeleteAll();

  private:
    int32_t _myLikes = 0;
    int32_t _level = 0;
    bool _isHaptic = false;
    bool _useJoystick = false;
    bool _removeAds = false;
    bool _useSound = true;
    bool _useMusic = true;
    HeardJobs _jobs;
};
