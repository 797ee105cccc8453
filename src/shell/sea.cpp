/*
 * Chooses between two child objects on enabling, so that one is active and the other is not. On
 * Android the system's API level makes the choice; elsewhere isLowSea stands as it was set.
 */
#include "shell/sea.h"

#include "platform/assets/component_registry.h"
#include "platform/device/log.h"
#include "platform/device/platform_info.h"
#include "platform/device/test_reset.h"

TALKISLE_COMPONENT(Sea);

namespace {
// Android 8.1 is API level 27: from there down the detailed sea costs too much.
constexpr int kLastLowSeaApiLevel = 27;
}  // namespace

int Sea::getSDKInt() {
    const engine::AndroidBridge::ClassHandle version("android.os.Build$VERSION");
    return version.GetStaticInt("SDK_INT");
}

void Sea::StepEnable() {
    // Returning here leaves both references unset and the children's active states unchanged.
    if (object().childCount() < 2) {
        engine::Log::Errorf(
            "{}: Sea needs the detailed sea as child 0 and the low-cost sea as "
            "child 1, found {} children",
            object().path(), object().childCount());
        return;
    }
    goSea_default = object().child(0);
    goSea_low = object().child(1);
    if (engine::PlatformInfo::Kind() == engine::PlatformKind::Android) {
        ApiLevel = getSDKInt();
        // Level 27 gives the low-cost sea, 28 the detailed one; a flag already true is never
        // cleared here.
        if (ApiLevel <= kLastLowSeaApiLevel) isLowSea = true;
    }
    goSea_default->SetActive(!isLowSea);
    goSea_low->SetActive(isLowSea);
}

// The level no device has reported yet.
TALKISLE_TEST_RESET(Sea, Services, [] { Sea::ApiLevel = 1; });
