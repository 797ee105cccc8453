// RewardedAdManager: the game's adapter to the rewarded video service. It initialises the
// service before its first frame, keeps one ad of its placement loaded, and plays it on
// ShowRewarded, calling back when the ad was watched to the end. It is the service's
// initialisation, load and show listener, and logs each event in one line.
//
// The game id and the placement come from config/services.json; a scene may set "_testMode".
#pragma once

#include <functional>
#include <string>

#include "core/g_singleton_mono.h"
#include "platform/services/rewarded_ads.h"

class RewardedAdManager : public GSingletonMono<RewardedAdManager>,
                          public engine::RewardedInitListener,
                          public engine::RewardedLoadListener,
                          public engine::RewardedShowListener {
  public:
    // Called with false when a shown ad was watched to the end, or at once when none is loaded.
    using funcReward = std::function<void(bool _error)>;

    RewardedAdManager();

    bool _testMode = false;
    funcReward m_callbackReward;
    std::string _gameId;
    std::string _adUnitId;
    bool isAdsLoaded = false;

    void StepFirstFrame() override;
    void LoadFields(engine::Fields& fields) override;

    void LoadAd();
    void ShowRewarded(funcReward onCallback);

    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::RewardedInitError error,
                                const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, engine::RewardedLoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placementId, engine::RewardedShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId,
                        engine::RewardedCompletionState state) override;
};
