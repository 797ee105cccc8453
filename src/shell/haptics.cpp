/*
 * Plays a single tap or a stored pattern, asking the profile just before the vibration service is
 * called.
 */
#include "shell/haptics.h"

#include "core/user_manager.h"
#include "platform/assets/component_registry.h"
#include "platform/device/vibration.h"

TALKISLE_COMPONENT(Haptics);

namespace {
constexpr int64_t kTapMilliseconds = 10;

bool allowed() {
    return UserManager::Inst()->AvailableHaptic();
}
}  // namespace

void Haptics::Impact(int _strong) {
    // Looked up before the permission check, so a wrong strength throws even with vibration off. A
    // negative one turns into a huge index and throws as well.
    int amplitude = nStrong.at(static_cast<size_t>(_strong));
    if (!allowed()) return;
    engine::Vibration::Vibrate(kTapMilliseconds, amplitude);
}

void Haptics::Notification(int _type) {
    switch (_type) {
        case 0:
            pattern = std::vector<int64_t>{50, 50};
            break;
        case 1:
            pattern = std::vector<int64_t>{30, 30};
            break;
        case 2:
            pattern = std::vector<int64_t>{50, 10, 30};
            break;
        default:
            break;  // the previous pattern is played again
    }
    // An unknown type before any pattern was set has nothing to play.
    if (!pattern || !allowed()) return;
    // The -1 is the repeat index and means that the pattern is not repeated.
    engine::Vibration::VibratePattern(*pattern, -1);
}

void Haptics::OnDrag() {
    Impact(0);
}
