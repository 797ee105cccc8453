// An interstitial ad of the simulated service: loaded ahead, then shown once as a full-screen
// placeholder (AdScreen) until the player closes it. Its events (loaded, failed to load,
// opening, closed) arrive on later frames. A shown ad is used up: load again for the next.
//
// Create it with Create and keep the shared pointer; dropping the last one destroys it.
#pragma once

#include <memory>
#include <string>

#include "platform/services/ad_event.h"
#include "platform/services/mobile_ads.h"

namespace engine {

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
    struct Key {};

  public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
    InterstitialAd(Key, std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

    // Loads an ad; a load still under way is replaced by this one.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    // Opens the loaded ad full screen. Not loaded, destroyed, or another full-screen ad open:
    // one log line and nothing shown.
    void Show();
    bool IsShowing() const { return showing_; }
    // Removes it from the screen if shown (no closed event) and drops pending events.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    const std::string& adUnitId() const { return unitId_; }

  private:
    void answer(int load, bool ok, AdError error);
    void ended();

    std::string unitId_;
    int owner_;
    int load_ = 0;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
