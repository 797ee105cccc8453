/*
 * Asks the profile at the moment of the call, so a changed music setting reaches music already
 * playing only through ApplyMusicSetting.
 */
#include "shell/game_sounds.h"

#include "core/user_manager.h"
#include "platform/audio/audio.h"

void GameSounds::Effect(const char* name) {
    if (UserManager::Inst()->UseSound()) engine::Audio::Play(name);
}

void GameSounds::ApplyMusicSetting() {
    if (UserManager::Inst()->UseMusic())
        engine::Audio::PlayMusic(kMusic);
    else
        engine::Audio::StopMusic();
}

void GameSounds::Interview(bool active) {
    engine::Audio::SetMusicGain(active ? kDuckedGain : 1.0f, kDuckSeconds);
}
