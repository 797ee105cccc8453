// The settings of the ad and analytics services (unit ids, test devices, the rewarded-ad
// game id and placement, analytics keys), read from the asset config/services.json.
//
// A missing or malformed file, or a missing entry, is one log line naming the file and the
// entry; the entry stays empty, so the service concerned refuses its requests in its own way
// and the game goes on.
#pragma once

#include <string>
#include <vector>

struct ServiceSettings {
    static constexpr const char* kAssetKey = "config/services.json";

    std::string banner_aOS, interstitial_aOS, banner_iOS, interstitial_iOS;
    std::vector<std::string> testDevices;
    std::string rewardedGameId, rewardedPlacement;
    std::string analyticsGameKey, analyticsSecretKey;

    // Reads the file under the current asset root.
    static ServiceSettings Load();
};
