// Haptics: turns game moments into short vibrations, a light tap when the player picks a line
// or walks, a stronger one for each like counted and star lit. Every call asks the player's
// profile whether vibration is allowed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/g_singleton_mono.h"

class Haptics : public GSingletonMono<Haptics> {
  public:
    // Amplitudes of strength 0, 1 and 2 on the 1..255 scale.
    std::array<int, 3> nStrong{30, 50, 70};
    // The last notification pattern (pause, vibrate, ... in ms), none before the first.
    std::optional<std::vector<int64_t>> pattern;

    // A 10 ms tap at nStrong[_strong]; std::out_of_range outside 0..2.
    void Impact(int _strong);
    // Picks the pattern of `_type` (another type keeps the last one) and plays it once.
    void Notification(int _type);
    void OnDrag();
    // This build vibrates through the Android service on every platform.
    bool isAndroid() const { return true; }
};
