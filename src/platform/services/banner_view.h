// A banner ad of the simulated service: a strip at a place of the screen that shows itself
// once loaded, until destroyed. Its events (loaded, failed to load, opening, closed) arrive
// on later frames; opening and closed follow a click on the banner (AdScreen::ClickBanner)
// and the closing of the page it opened.
//
// Create it with Create and keep the shared pointer; dropping the last one destroys it.
#pragma once

#include <memory>
#include <string>

#include "platform/services/ad_event.h"
#include "platform/services/mobile_ads.h"

namespace engine {

class BannerView : public std::enable_shared_from_this<BannerView> {
    struct Key {};

  public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size,
                                              AdPosition position);
    BannerView(Key, std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

    // Loads an ad; a load still under way is replaced by this one.
    void LoadAd(const AdRequest& request);
    // Hides the banner and drops its pending events; the object is unusable afterwards.
    void Destroy();

    const std::string& adUnitId() const { return unitId_; }
    AdPosition position() const { return position_; }
    bool IsLoaded() const { return loaded_; }
    bool IsShowing() const;
    bool IsDestroyed() const { return destroyed_; }

  private:
    void answer(int load, bool ok, AdError error);
    void clicked();

    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    int owner_;
    int load_ = 0;  // the load whose answer counts
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
