// The game's fixed values: starting profile, level and vehicle counts, the liking scale, the
// final question, the ad interval and the default settings.
#pragma once

#include <cstdint>

class TQConfig {
  public:
    TQConfig() = delete;

    static constexpr int32_t Init_Likes = 0;  // stored total likes at first start
    static constexpr int32_t Init_Lv = 1;     // stored level at first start
    static constexpr int32_t MaxLv = 7;       // authored levels; beyond, levels are drawn at random
    static constexpr int32_t nMaxVehicle = 14;   // vehicle kinds
    static constexpr float MaxLikeable = 10.0f;  // upper bound of a person's liking
    static constexpr char FinalQ[] = "What do you do for a living?";
    static constexpr double ADS_INTERVAL = 30.0;     // seconds between interstitial ads
    static constexpr bool INIT_HAPTIC = true;        // vibration allowed at first start
    static constexpr bool Init_UseJoystick = false;  // touch steering at first start
};
