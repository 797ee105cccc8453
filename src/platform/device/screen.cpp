#include "platform/device/screen.h"

#include "platform/device/test_reset.h"

namespace engine {

// The headless size, with no safe area.
TALKISLE_TEST_RESET(Screen, Services, [] {
    Screen::SetSize(1080, 1920);
    Screen::SetSafeInsets({});
});

}  // namespace engine
