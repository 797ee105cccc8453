// The settings of the ad and analytics services (unit ids, test devices, the rewarded-ad
// game id and placement, analytics keys), read from the asset config/services.json.
//
// A missing or malformed file, or a missing entry, is one log line naming the file and the
// entry; the entry keeps its default, the services' test settings, and the game goes on.
#pragma once

#include <string>
#include <vector>

struct ServiceSettings {
    static constexpr const char* kAssetKey = "config/services.json";

    // Test ids, which never bill: what a build without its own settings may safely use.
    std::string banner_aOS = "test-banner-android-0000";
    std::string interstitial_aOS = "test-interstitial-android-0000";
    std::string banner_iOS = "test-banner-ios-0000";
    std::string interstitial_iOS = "test-interstitial-ios-0000";
    std::vector<std::string> testDevices{"TEST-DEVICE-0000-A", "TEST-DEVICE-0000-B"};
    std::string rewardedGameId = "0000000";
    std::string rewardedPlacement = "Rewarded_Android";
    std::string analyticsGameKey = "test-game-key-0000";
    std::string analyticsSecretKey = "test-secret-key-0000";

    // Reads the file under the current asset root. Each service reads it as it starts: the
    // same file read again gives the same settings and reports nothing again.
    static ServiceSettings Load();
};
