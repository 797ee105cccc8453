/*
 * Takes an interstitial through load, show and end, with one showing for a loaded ad. LoadAd()
 * schedules answer(), which sets loaded_; Show() trades loaded_ for showing_ once AdScreen accepts
 * the ad, and ended() clears showing_ again. The opening and closed events are delivered in later
 * frames through weak pointers, and are dropped if the ad is gone or destroyed by then.
 */
#include "platform/services/interstitial_ad.h"

#include "platform/device/log.h"
#include "platform/services/ad_services.h"

namespace engine {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    return std::make_shared<InterstitialAd>(Key{}, std::move(adUnitId));
}

InterstitialAd::InterstitialAd(Key, std::string adUnitId)
    : unitId_(std::move(adUnitId)), owner_(AdScreen::NewOwner()) {
    AdServices::TraceEvent("interstitial", "create", {{"unit", unitId_}});
}

InterstitialAd::~InterstitialAd() {
    if (!destroyed_) AdScreen::DropFullScreen(owner_);
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (destroyed_) {
        Log::Errorf("interstitial {}: load after destroy ignored", unitId_);
        return;
    }
    AdServices::TraceEvent(
        "interstitial", "load",
        {{"unit", unitId_}, {"keywords", request.keywords()}, {"extras", request.extras()}});
    // answer() accepts the newest number only: with loads 1 and 2 pending, the answer to 1 is
    // dropped, be it a success or a failure.
    int load = ++load_;
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    auto deliver = [self, load](bool ok, AdError e) {
        if (auto ad = self.lock()) ad->answer(load, ok, std::move(e));
    };
    ScheduleAdLoadAnswer(unitId_, deliver);
}

void InterstitialAd::answer(int load, bool ok, AdError error) {
    if (destroyed_ || load != load_) return;
    if (!ok) {
        AdServices::TraceEvent(
            "interstitial", "failed",
            {{"unit", unitId_}, {"code", error.code}, {"message", error.message}});
        // loaded_ keeps its value, so an ad loaded earlier can still be shown after a later load
        // fails.
        OnAdFailedToLoad.Raise("interstitial failed to load", error);
        return;
    }
    loaded_ = true;
    AdServices::TraceEvent("interstitial", "loaded", {{"unit", unitId_}});
    OnAdLoaded.Raise("interstitial loaded");
}

void InterstitialAd::Show() {
    // Traced before the checks, so a refused call appears in the trace as well, with no opening
    // event after it.
    AdServices::TraceEvent("interstitial", "show", {{"unit", unitId_}});
    if (destroyed_ || !loaded_) {
        Log::Errorf("interstitial {}: not shown, {}", unitId_,
                    destroyed_ ? "it was destroyed" : "no ad is loaded");
        return;
    }
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    AdScreen::Handlers h;
    h.onEnd = [self](AdScreen::End) {
        if (auto ad = self.lock()) ad->ended();
    };
    // A refused open leaves loaded_ true, and the same ad can be shown later without a new load.
    if (!AdScreen::OpenFullScreen({"interstitial", unitId_, "Test interstitial: " + unitId_, false},
                                  std::move(h), owner_)) {
        Log::Errorf("interstitial {}: not shown, another full-screen ad is open", unitId_);
        return;
    }
    // Cleared at opening, not at the end: a load answered while this ad is on the screen sets
    // loaded_ again, and the next ad is then ready when this one closes.
    loaded_ = false;
    showing_ = true;
    AdServices::Deliver(0, [self] {
        auto ad = self.lock();
        if (!ad || ad->destroyed_) return;
        AdServices::TraceEvent("interstitial", "opening", {{"unit", ad->unitId_}});
        ad->OnAdOpening.Raise("interstitial opening");
    });
}

void InterstitialAd::ended() {
    // Changes at once, while the closed event follows in a later frame; in between IsShowing() is
    // already false.
    showing_ = false;
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    AdServices::Deliver(0, [self] {
        auto ad = self.lock();
        if (!ad || ad->destroyed_) return;
        AdServices::TraceEvent("interstitial", "closed", {{"unit", ad->unitId_}});
        ad->OnAdClosed.Raise("interstitial closed");
    });
}

void InterstitialAd::Destroy() {
    if (destroyed_) return;
    // Set before the ad is taken off the screen, so a closed event queued earlier or by the
    // removal finds the ad destroyed and is not raised.
    destroyed_ = true;
    loaded_ = false;
    showing_ = false;
    AdScreen::DropFullScreen(owner_);
    AdServices::TraceEvent("interstitial", "destroy", {{"unit", unitId_}});
}

}  // namespace engine
