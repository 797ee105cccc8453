/*
 * Keeps one optional start point, which the first Now fills from the system clock unless SetStart
 * came before; Reset empties it, so the next Now picks a fresh one.
 */
#include "platform/time/wall_clock.h"

#include <cmath>
#include <optional>

#include "platform/device/test_reset.h"
#include "platform/time/clock.h"

namespace engine {

namespace {
std::optional<WallClock::TimePoint> g_start;
}  // namespace

WallClock::TimePoint WallClock::Now() {
    if (!g_start)
        g_start = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
    // Rounding, not truncating, keeps a product just under a whole microsecond from losing one;
    // 1.25 s adds 1,250,000.
    auto since = std::chrono::microseconds(std::llround(Time::time() * 1e6));
    return *g_start + since;
}

double WallClock::SecondsBetween(TimePoint earlier, TimePoint later) {
    return std::chrono::duration<double>(later - earlier).count();
}

void WallClock::SetStart(TimePoint start) {
    g_start = start;
}

void WallClock::Reset() {
    g_start.reset();
}

TALKISLE_TEST_RESET(WallClock, Services, WallClock::Reset);

}  // namespace engine
