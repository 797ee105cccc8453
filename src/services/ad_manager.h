// AdManager: the game's adapter to the banner and interstitial ad service. Unless the player
// has removed ads it starts the service before its first frame; once the service is ready it
// puts a banner at the bottom of the screen and keeps an interstitial loaded, shown by
// ShowInterstitial at most once per ad interval. Every service event is one log line.
//
// Unit ids and test devices come from config/services.json; a scene may set "isShowAds".
#pragma once

#include <memory>
#include <string>

#include "core/g_singleton_mono.h"
#include "platform/services/banner_view.h"
#include "platform/services/interstitial_ad.h"
#include "platform/time/wall_clock.h"

class AdManager : public GSingletonMono<AdManager> {
  public:
    AdManager();

    std::shared_ptr<engine::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::BannerView> bannerView;
    std::string adUnitId;
    engine::WallClock::TimePoint showedTime{};
    bool isShowAds = true;
    std::string banner_aOS, interstitial_aOS;
    std::string banner_iOS, interstitial_iOS;
    // The two device identifiers that get test ads, after the simulator.
    std::vector<std::string> testDevices;

    void StepFirstFrame() override;
    void LoadFields(engine::Fields& fields) override;

    // More than the ad interval has passed since showedTime.
    bool isAdsTime() const;
    void ShowInterstitial();
    void RequestBannerAd();
    void DestroyBannerAd();
    void RequestAndLoadInterstitialAd();
    void RequestAll();

    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const engine::AdError* error);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void OnBannerLoadedEvent();
    void OnBannerFailedToLoadEvent(const engine::AdError* error);
    void OnBannerOpeningEvent();
    void OnBannerClosedEvent();

  private:
    static engine::AdRequest newRequest();
};
