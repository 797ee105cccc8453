/*
 * Runs the rewarded-ad cycle through the service's callbacks. StepFirstFrame starts the service
 * with this object as listener, the end of that leads to LoadAd, and OnAdLoaded raises
 * isAdsLoaded, which ShowRewarded checks and clears. The caller's function waits in
 * m_callbackReward while the ad plays; OnShowComplete calls it and then asks for the next ad.
 */
#include "services/rewarded_ad_manager.h"

#include <fmt/format.h>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/device/log.h"
#include "services/service_settings.h"

TALKISLE_COMPONENT(RewardedAdManager);

using engine::Log;

namespace {
const char* trueFalse(bool b) {
    return b ? "True" : "False";
}
}  // namespace

// The ids are read here so that they are in place before StepFirstFrame passes _gameId on. Without
// a readable settings file both stay empty.
RewardedAdManager::RewardedAdManager() {
    ServiceSettings settings = ServiceSettings::Load();
    _gameId = settings.rewardedGameId;
    _adUnitId = settings.rewardedPlacement;
}

void RewardedAdManager::LoadFields(engine::Fields& fields) {
    fields.read("_testMode", _testMode);
}

void RewardedAdManager::StepFirstFrame() {
    engine::RewardedAds::Initialize(_gameId, _testMode, true, this);
}

void RewardedAdManager::LoadAd() {
    Log::Detail("Loading Ad: " + _adUnitId);
    engine::RewardedAds::Load(_adUnitId, this);
}

void RewardedAdManager::ShowRewarded(funcReward onCallback) {
    // An empty function is accepted, since both places that would call it test it first.
    m_callbackReward = onCallback;
    if (!isAdsLoaded) {
        if (onCallback) onCallback(false);
        return;
    }
    engine::RewardedAds::Show(_adUnitId, this);
    // One loaded ad serves one show. The flag stays down until OnAdLoaded reports this placement
    // again, and a call before then takes the early return above.
    isAdsLoaded = false;
}

void RewardedAdManager::OnInitializationComplete() {
    Log::Detail("Rewarded ads initialization complete.");
    LoadAd();
}

void RewardedAdManager::OnInitializationFailed(engine::RewardedInitError error,
                                               const std::string& message) {
    Log::Detail(
        fmt::format("Rewarded ads initialization failed: {} - {}", engine::Name(error), message));
}

void RewardedAdManager::OnAdLoaded(const std::string& placementId) {
    Log::Detail("Ad Loaded: " + placementId);
    // Another placement's ad is logged but must not raise the flag, because Show is asked for
    // _adUnitId.
    if (placementId == _adUnitId) isAdsLoaded = true;
}

void RewardedAdManager::OnAdFailedToLoad(const std::string& placementId,
                                         engine::RewardedLoadError error,
                                         const std::string& message) {
    Log::Detail(fmt::format("Error loading Ad Unit {}: {} - {}", placementId, engine::Name(error),
                            message));
    // Asked for again at once, without back-off, on purpose (docs/names.md).
    engine::RewardedAds::Load(_adUnitId, this);
}

void RewardedAdManager::OnShowFailure(const std::string& placementId,
                                      engine::RewardedShowError error, const std::string& message) {
    Log::Detail(fmt::format("Error showing Ad Unit {}: {} - {}", placementId, engine::Name(error),
                            message));
    // Asked for again at once, without back-off, on purpose (docs/names.md).
    engine::RewardedAds::Load(_adUnitId, this);
}

void RewardedAdManager::OnShowStart(const std::string&) {}

void RewardedAdManager::OnShowClick(const std::string&) {}

void RewardedAdManager::OnShowComplete(const std::string& placementId,
                                       engine::RewardedCompletionState state) {
    bool ours = placementId == _adUnitId;
    bool completed = state == engine::RewardedCompletionState::COMPLETED;
    // Logs both halves of the test below, for example "True && False" when this placement's ad
    // ended in a state other than COMPLETED.
    Log::Detail(fmt::format("{} && {}", trueFalse(ours), trueFalse(completed)));
    if (!(ours && completed)) return;
    Log::Detail("Rewarded ad completed");
    if (m_callbackReward) m_callbackReward(false);
    engine::RewardedAds::Load(_adUnitId, this);
}
