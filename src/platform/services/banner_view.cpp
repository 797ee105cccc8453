/*
 * Takes a banner from load request to strip on the screen to the page a click opens. LoadAd()
 * schedules answer(), which shows the strip with clicked() as its click handler; clicked() opens
 * the page and has the opening and closed events delivered in later frames. The callbacks hold
 * weak pointers, so a pending one does not keep the banner alive, and destroyed_ is checked before
 * an event is raised. What is put on AdScreen is tied to owner_, by which Destroy() and the
 * destructor remove it.
 */
#include "platform/services/banner_view.h"

#include "platform/device/log.h"
#include "platform/services/ad_services.h"

namespace engine {

namespace {
const char* positionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top left";
        case AdPosition::TopRight:
            return "top right";
        case AdPosition::BottomLeft:
            return "bottom left";
        case AdPosition::BottomRight:
            return "bottom right";
        default:
            return "center";
    }
}

nlohmann::json requestFields(const AdRequest& r) {
    return {{"keywords", r.keywords()}, {"extras", r.extras()}};
}
}  // namespace

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
    // make_shared needs a public constructor; the private Key argument steers creation here, so
    // that a shared pointer exists for weak_from_this() to refer to.
    return std::make_shared<BannerView>(Key{}, std::move(adUnitId), size, position);
}

BannerView::BannerView(Key, std::string adUnitId, AdSize size, AdPosition position)
    : unitId_(std::move(adUnitId)), size_(size), position_(position), owner_(AdScreen::NewOwner()) {
    int w = 0, h = 0;
    size_.PixelSize(w, h);
    AdServices::TraceEvent(
        "banner", "create",
        {{"unit", unitId_}, {"position", positionName(position_)}, {"width", w}, {"height", h}});
}

BannerView::~BannerView() {
    // Covers a banner dropped without Destroy(), which otherwise has already cleared the screen.
    if (!destroyed_) {
        AdScreen::HideBanner(owner_);
        AdScreen::DropFullScreen(owner_);
    }
}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) {
        Log::Errorf("banner {}: load after destroy ignored", unitId_);
        return;
    }
    nlohmann::json f = requestFields(request);
    f["unit"] = unitId_;
    AdServices::TraceEvent("banner", "load", f);
    // Numbers the load so that a newer one overrides it: with loads 1 and 2 pending, load_ is 2
    // and the answer to 1 is dropped in answer().
    int load = ++load_;
    std::weak_ptr<BannerView> self = weak_from_this();
    auto deliver = [self, load](bool ok, AdError e) {
        if (auto b = self.lock()) b->answer(load, ok, std::move(e));
    };
    ScheduleAdLoadAnswer(unitId_, deliver);
}

void BannerView::answer(int load, bool ok, AdError error) {
    if (destroyed_ || load != load_) return;
    if (!ok) {
        AdServices::TraceEvent(
            "banner", "failed",
            {{"unit", unitId_}, {"code", error.code}, {"message", error.message}});
        // loaded_ and the screen are left alone, so a banner already up stays up when a reload
        // fails.
        OnAdFailedToLoad.Raise("banner failed to load", error);
        return;
    }
    loaded_ = true;
    BannerDisplay d;
    d.unitId = unitId_;
    d.label = "Test ad: " + unitId_;
    d.position = position_;
    size_.PixelSize(d.width, d.height);
    // A shared pointer in the click handler could keep the banner alive for as long as it is
    // shown, and dropping the caller's last pointer would then not remove it.
    std::weak_ptr<BannerView> self = weak_from_this();
    AdScreen::ShowBanner(owner_, d, [self] {
        if (auto b = self.lock()) b->clicked();
    });
    AdServices::TraceEvent("banner", "loaded", {{"unit", unitId_}});
    // Raised last, so a handler finds IsShowing() true and the strip already handed to AdScreen.
    OnAdLoaded.Raise("banner loaded");
}

void BannerView::clicked() {
    if (destroyed_) return;
    std::weak_ptr<BannerView> self = weak_from_this();
    FullScreenAd page{"banner page", unitId_, "Advertiser page: " + unitId_, false};
    AdScreen::Handlers h;
    h.onEnd = [self](AdScreen::End) {
        // Queued instead of raised here, so closed arrives in a later frame than the end of the
        // page. destroyed_ is tested only when the event is due, as Destroy() may come in between.
        AdServices::Deliver(0, [self] {
            auto b = self.lock();
            if (!b || b->destroyed_) return;
            AdServices::TraceEvent("banner", "closed", {{"unit", b->unitId_}});
            b->OnAdClosed.Raise("banner closed");
        });
    };
    // When the page cannot open, no opening event is queued.
    if (!AdScreen::OpenFullScreen(page, std::move(h), owner_)) return;
    AdServices::Deliver(0, [self] {
        auto b = self.lock();
        if (!b || b->destroyed_) return;
        AdServices::TraceEvent("banner", "opening", {{"unit", b->unitId_}});
        b->OnAdOpening.Raise("banner opening");
    });
}

void BannerView::Destroy() {
    if (destroyed_) return;
    // Set before the screen is cleared, so a click or load answer arriving from here on returns at
    // its destroyed_ check.
    destroyed_ = true;
    loaded_ = false;
    AdScreen::HideBanner(owner_);
    AdScreen::DropFullScreen(owner_);
    AdServices::TraceEvent("banner", "destroy", {{"unit", unitId_}});
}

bool BannerView::IsShowing() const {
    return loaded_ && !destroyed_;
}

}  // namespace engine
