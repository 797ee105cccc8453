// The simulated banner and interstitial ad service: its global calls (request configuration,
// initialisation, the main-thread executor) and the values its ads are built from (requests,
// sizes, errors). BannerView and InterstitialAd are the ads themselves.
//
// Initialize calls its completion callback on another thread, as the real service does; the
// callback hands its work to RunOnMainThread, which runs it in the next frame.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/ad_screen.h"

namespace engine {

// The child-directed treatment tag; the numbers are the service's own.
enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment =
        TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

// One ad request: keywords and extra key/value parameters ("npa" = "1": non-personalised).
class AdRequest {
  public:
    AdRequest& AddKeyword(std::string keyword);
    AdRequest& AddExtra(std::string key, std::string value);
    const std::vector<std::string>& keywords() const { return keywords_; }
    const std::map<std::string, std::string>& extras() const { return extras_; }

  private:
    std::vector<std::string> keywords_;
    std::map<std::string, std::string> extras_;
};

// Why a load failed; codes are the service's own.
struct AdError {
    enum Code { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };
    int code = InternalError;
    std::string message;
    const std::string& GetMessage() const { return message; }
};

struct AdSize {
    int width = 0, height = 0;  // device-independent pixels; 0 width: the full screen width
    bool fullWidth = false;
    // The standard 320 x 50 banner.
    static AdSize Banner() { return {320, 50, false}; }
    // The full screen width; the height follows the device (32, 50 or 90 by screen height).
    static AdSize SmartBanner() { return {0, 0, true}; }
    // Size in screen pixels on the current screen (one device-independent pixel is a 360th
    // of the screen's shorter side).
    void PixelSize(int& w, int& h) const;
};

struct InitializationStatus {
    // Adapter name -> ready.
    std::map<std::string, bool> adapters;
};

// Schedules the answer to a banner or interstitial load: a failure at once for an empty unit
// id, a network failure after the failure delay when offline, else success after the load
// delay. `answer` runs on the main thread in a later frame.
void ScheduleAdLoadAnswer(const std::string& adUnitId,
                          std::function<void(bool ok, AdError)> answer);

class MobileAds {
  public:
    // iOS: whether the game pauses while a full-screen ad sends it to the background.
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool iOSAppPauseOnBackground();
    static void SetRequestConfiguration(const RequestConfiguration& config);
    static const RequestConfiguration& GetRequestConfiguration();

    // Starts the service; `onComplete` is called once, on another thread.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();
    // Runs `action` on the main thread in the next frame; safe from any thread.
    static void RunOnMainThread(std::function<void()> action);
};

}  // namespace engine
