// The local date and time as the game reads it, for waits measured in calendar time (such as
// the interval between two full-screen ads).
//
// It runs with the game's time: the clock reading when the run started plus the game time
// since. In a window run the two go together; in a headless or fixed-step run the clock
// follows the simulated time, so a run repeats exactly whatever the machine's speed.
#pragma once

#include <chrono>

namespace engine {

class WallClock {
  public:
    using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;

    static TimePoint Now();
    // Seconds from `earlier` to `later` (negative when `later` comes first).
    static double SecondsBetween(TimePoint earlier, TimePoint later);
    // The reading at game time 0; by default the machine's clock when first asked (tests).
    static void SetStart(TimePoint start);
    static void Reset();
};

}  // namespace engine
