/*
 * Holds the settings common to the ad services, converts banner sizes to pixels and chooses the
 * answer to a load. Loads share ScheduleAdLoadAnswer(), which settles success or error when asked
 * and leaves the delivery to AdServices. Initialize() calls its completion callback from a service
 * thread, and RunOnMainThread() is the way from there to a later frame of the main thread.
 */
#include "platform/services/mobile_ads.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/device/screen.h"
#include "platform/services/ad_services.h"

namespace engine {

namespace {
struct MobileAdsState {
    bool pauseOnBackground = false;
    RequestConfiguration config;
    // Atomic because the thread started by Initialize() sets it while the main thread may be
    // reading it.
    std::atomic<bool> initialized{false};
};
MobileAdsState& state() {
    static MobileAdsState s;
    return s;
}

const char* tagName(TagForChildDirectedTreatment t) {
    switch (t) {
        case TagForChildDirectedTreatment::True:
            return "true";
        case TagForChildDirectedTreatment::False:
            return "false";
        default:
            return "unspecified";
    }
}
}  // namespace

namespace detail {
// AdServices::Reset() joins the service threads before calling this, so an initialization still
// under way cannot set the flag again afterwards.
void ResetMobileAds() {
    MobileAdsState& s = state();
    s.pauseOnBackground = false;
    s.config = {};
    s.initialized = false;
}
}  // namespace detail

AdRequest& AdRequest::AddKeyword(std::string keyword) {
    keywords_.push_back(std::move(keyword));
    return *this;
}

AdRequest& AdRequest::AddExtra(std::string key, std::string value) {
    // A key added twice keeps the later value.
    extras_[std::move(key)] = std::move(value);
    return *this;
}

void AdSize::PixelSize(int& w, int& h) const {
    // The shorter side counts as 360 dp: a 1080x1920 screen gives a density of 3.
    double density = std::min(Screen::width(), Screen::height()) / 360.0;
    // A screen of zero size would otherwise lead to a division by zero below.
    if (density <= 0) density = 1;
    if (fullWidth) {
        double heightDp = Screen::height() / density;
        // The strip grows with the screen height: 1920 pixels at density 3 are 640 dp, which gives
        // 50 dp or 150 pixels. Turned to 1920x1080, the height is 360 dp and the strip 32 dp or 96
        // pixels.
        int bannerDp = heightDp <= 400 ? 32 : heightDp <= 720 ? 50 : 90;
        w = Screen::width();
        h = static_cast<int>(std::lround(bannerDp * density));
    } else {
        w = static_cast<int>(std::lround(width * density));
        h = static_cast<int>(std::lround(height * density));
    }
}

// The offline switch and the delays are read now, so changing them later does not alter an answer
// already pending. An empty id is tested first and is answered as an invalid request even when
// offline, without the failure delay.
void ScheduleAdLoadAnswer(const std::string& adUnitId, std::function<void(bool, AdError)> answer) {
    if (adUnitId.empty())
        AdServices::Deliver(0, [answer] {
            answer(false, {AdError::InvalidRequest, "Invalid request: the ad unit id is empty"});
        });
    else if (AdServices::Offline())
        AdServices::Deliver(AdServices::FailureDelay(), [answer] {
            answer(false, {AdError::NetworkError, "Network error: no connection"});
        });
    else
        AdServices::Deliver(AdServices::LoadDelay(), [answer] { answer(true, {}); });
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    state().pauseOnBackground = pause;
    AdServices::TraceEvent("mobile ads", "pause on background", {{"pause", pause}});
}

bool MobileAds::iOSAppPauseOnBackground() {
    return state().pauseOnBackground;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& config) {
    state().config = config;
    AdServices::TraceEvent("mobile ads", "configure",
                           {{"childDirected", tagName(config.tagForChildDirectedTreatment)},
                            {"testDevices", config.testDeviceIds}});
}

const RequestConfiguration& MobileAds::GetRequestConfiguration() {
    return state().config;
}

// Earlier calls are not checked for: each call starts its own thread and runs its own callback.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    AdServices::TraceEvent("mobile ads", "initialize");
    AdServices::StartThread(
        [onComplete = std::move(onComplete)] {
            InitializationStatus status;
            status.adapters["simulated"] = true;
            // Set before the callback, so IsInitialized() is already true inside it.
            state().initialized = true;
            if (onComplete) onComplete(status);
        },
        [] { AdServices::TraceEvent("mobile ads", "initialized"); });
}

bool MobileAds::IsInitialized() {
    return state().initialized;
}

void MobileAds::RunOnMainThread(std::function<void()> action) {
    // Tracing inside the queued action stamps the event with the frame in which the work runs, not
    // the one that asked. An empty action is still traced.
    AdServices::Post([action = std::move(action)] {
        AdServices::TraceEvent("mobile ads", "main thread");
        if (action) action();
    });
}

}  // namespace engine
