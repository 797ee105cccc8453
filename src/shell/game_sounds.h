// The game's sounds: effects for what the player does and feels, and the island's music,
// softer while someone is being interviewed. Every call asks the player's profile whether
// effects or music are on; off means nothing is played (nor traced as played).
//
//   GameSounds::Effect("pick");
//   GameSounds::Interview(true);    // the music ducks
#pragma once

class GameSounds {
  public:
    // The names of the sound bank (assets/audio/sounds.json).
    static constexpr const char* kMusic = "island";

    static void Effect(const char* name);
    // Starts the music if the profile allows it, stops it if not: after loading the profile
    // and whenever the music setting changes.
    static void ApplyMusicSetting();
    // The music ducks under an interview and comes back after it.
    static void Interview(bool active);

    static constexpr float kDuckedGain = 0.35f;
    static constexpr float kDuckSeconds = 0.4f;
};
