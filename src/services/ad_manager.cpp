/*
 * Runs the banner and interstitial ads, from starting the ad service to replacing an interstitial
 * that was closed. The first frame configures and initialises the service; its callback moves to
 * the main thread and requests both ads. ShowInterstitial then shows the loaded interstitial once
 * the interval has passed, and closing it starts the next load. Service events reach the manager
 * through handlers holding a Ref, so an event that arrives after the manager is gone does nothing.
 */
#include "services/ad_manager.h"

#include "core/tq_config.h"
#include "core/user_manager.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/device/log.h"
#include "platform/services/mobile_ads.h"
#include "services/service_settings.h"

TALKISLE_COMPONENT(AdManager);

using engine::Log;

namespace {
// A service event handler that reaches the manager only while it lives.
std::function<void()> handler(engine::Ref<AdManager> self, void (AdManager::*method)()) {
    return [self, method] {
        if (self) (self.get()->*method)();
    };
}
std::function<void(const engine::AdError&)> failureHandler(
    engine::Ref<AdManager> self, void (AdManager::*method)(const engine::AdError*)) {
    // The handler gets the address of the service's error, good only during the call, so it must
    // not keep the pointer.
    return [self, method](const engine::AdError& e) {
        if (self) (self.get()->*method)(&e);
    };
}
}  // namespace

// The ad unit ids and test devices come from the service settings, read once per manager;
// LoadFields does not touch them.
AdManager::AdManager() {
    ServiceSettings settings = ServiceSettings::Load();
    banner_aOS = settings.banner_aOS;
    interstitial_aOS = settings.interstitial_aOS;
    banner_iOS = settings.banner_iOS;
    interstitial_iOS = settings.interstitial_iOS;
    testDevices = settings.testDevices;
}

void AdManager::LoadFields(engine::Fields& fields) {
    // Gates only the showing of interstitials; both ads are still requested when it is false.
    fields.read("isShowAds", isShowAds);
}

// When ads are removed, neither ad object is created here, so the other methods have to cope with
// null ones.
void AdManager::StepFirstFrame() {
    // Read once: a change takes effect at the next start of the game.
    if (UserManager::Inst()->RemoveAds()) return;
    Log::Detail("Starting the mobile ad service");
    engine::MobileAds::SetiOSAppPauseOnBackground(true);
    engine::RequestConfiguration config;
    config.tagForChildDirectedTreatment = engine::TagForChildDirectedTreatment::Unspecified;
    config.testDeviceIds.push_back("SIMULATOR");
    config.testDeviceIds.insert(config.testDeviceIds.end(), testDevices.begin(), testDevices.end());
    // Set before Initialize, so the requests made from its callback already go out under this
    // configuration.
    engine::MobileAds::SetRequestConfiguration(config);

    // Captured in place of `this`, because the manager may be destroyed before the service
    // answers.
    engine::Ref<AdManager> self(this);
    // The callback may come on another thread: the work moves to the main thread.
    engine::MobileAds::Initialize([self](const engine::InitializationStatus&) {
        engine::MobileAds::RunOnMainThread([self] {
            // Tested after the move to the main thread, as the manager can also go while the work
            // is waiting.
            if (!self) return;
            Log::Detail("Initialization complete");
            self->RequestAll();
        });
    });
}

void AdManager::RequestAll() {
    RequestBannerAd();
    RequestAndLoadInterstitialAd();
    // The first interstitial waits a whole interval.
    showedTime = engine::WallClock::Now();
}

bool AdManager::isAdsTime() const {
    // Strictly more than the interval: if it were 60 seconds, an ad at exactly 60 would still be
    // too soon.
    return engine::WallClock::SecondsBetween(showedTime, engine::WallClock::Now()) >
           TQConfig::ADS_INTERVAL;
}

void AdManager::ShowInterstitial() {
    // Does nothing unless all four conditions hold, so it may be called at any moment. The null
    // test must come first, since the next one uses the ad.
    if (!interstitialAd || !interstitialAd->IsLoaded() || !isAdsTime() || !isShowAds) return;
    interstitialAd->Show();
    // The interval counts from the moment an ad is shown, not from when it is closed.
    showedTime = engine::WallClock::Now();
}

// Shared by both ad kinds, so banner and interstitial carry the same keyword and extra.
engine::AdRequest AdManager::newRequest() {
    engine::AdRequest r;
    r.AddKeyword("Planets").AddExtra("npa", "1");  // non-personalised ads
    return r;
}

void AdManager::RequestBannerAd() {
    // The Android ids on every platform, on purpose (docs/names.md).
    const std::string& unit = banner_aOS;
    // The old banner is taken down before its replacement is created, so two never overlap.
    if (bannerView) bannerView->Destroy();
    bannerView =
        engine::BannerView::Create(unit, engine::AdSize::SmartBanner(), engine::AdPosition::Bottom);
    // Subscribed before LoadAd, so that no event of the load can be missed.
    bannerView->OnAdLoaded.Subscribe(handler(this, &AdManager::OnBannerLoadedEvent));
    bannerView->OnAdFailedToLoad.Subscribe(
        failureHandler(this, &AdManager::OnBannerFailedToLoadEvent));
    bannerView->OnAdOpening.Subscribe(handler(this, &AdManager::OnBannerOpeningEvent));
    bannerView->OnAdClosed.Subscribe(handler(this, &AdManager::OnBannerClosedEvent));
    bannerView->LoadAd(newRequest());
}

void AdManager::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    // Leaves the pointer null, so a second call returns early and RequestBannerAd starts afresh.
    bannerView.reset();
}

void AdManager::RequestAndLoadInterstitialAd() {
    // The Android id on every platform, on purpose (docs/names.md).
    adUnitId = interstitial_aOS;
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = engine::InterstitialAd::Create(adUnitId);
    interstitialAd->OnAdLoaded.Subscribe(handler(this, &AdManager::HandleInterstitialLoaded));
    interstitialAd->OnAdFailedToLoad.Subscribe(
        failureHandler(this, &AdManager::HandleInterstitialFailedToLoad));
    interstitialAd->OnAdOpening.Subscribe(handler(this, &AdManager::HandleInterstitialOpened));
    interstitialAd->OnAdClosed.Subscribe(handler(this, &AdManager::HandleInterstitialClosed));
    // Last, once the four handlers are in place.
    interstitialAd->LoadAd(newRequest());
}

void AdManager::HandleInterstitialLoaded() {
    Log::Detail("HandleInterstitialLoaded event received");
}

// Logs only and starts no new request. A null error gives an empty message.
void AdManager::HandleInterstitialFailedToLoad(const engine::AdError* error) {
    Log::Detail("HandleInterstitialFailedToLoad event received with message: " +
                (error ? error->GetMessage() : std::string()));
}

void AdManager::HandleInterstitialOpened() {
    Log::Detail("HandleInterstitialOpened event received");
}

// An interstitial is shown once, so closing it drops the ad and begins loading another. That one
// still waits for the interval in ShowInterstitial.
void AdManager::HandleInterstitialClosed() {
    Log::Detail("HandleInterstitialClosed event received");
    interstitialAd->Destroy();
    RequestAndLoadInterstitialAd();
}

// The four banner handlers only write to the log; none changes the banner or the manager's state.
void AdManager::OnBannerLoadedEvent() {
    Log::Detail("OnBannerLoadedEvent event received");
}

void AdManager::OnBannerFailedToLoadEvent(const engine::AdError* error) {
    Log::Detail("OnBannerFailedToLoadEvent event received with message: " +
                (error ? error->GetMessage() : std::string()));
}

void AdManager::OnBannerOpeningEvent() {
    Log::Detail("OnBannerOpeningEvent event received");
}

void AdManager::OnBannerClosedEvent() {
    Log::Detail("OnBannerClosedEvent event received");
}
