/*
 * Keeps the one shared record of which ads are showing. Services put banners and a full-screen ad
 * in under an owner id, player actions act on them and call the handlers stored with them, and the
 * overlay polls the version to see that something changed.
 */
#include "platform/services/ad_screen.h"

#include <vector>

#include "platform/services/ad_overlay.h"
#include "platform/services/ad_services.h"

namespace engine {

namespace {
struct ShownBanner {
    int owner;
    BannerDisplay display;
    std::function<void()> onClick;
};
struct OpenAd {
    int owner;
    FullScreenAd ad;
    AdScreen::Handlers handlers;
};
struct ScreenState {
    std::vector<ShownBanner> banners;  // in the order shown
    std::optional<OpenAd> full;
    int lastOwner = 0;
    uint64_t version = 1;
    // Must follow an edit of banners or full, or the overlay keeps drawing the old state.
    void changed() {
        ++version;
        AdOverlay::Attach();
    }
};
ScreenState& state() {
    static ScreenState s;
    return s;
}

bool end(AdScreen::End how) {
    ScreenState& s = state();
    if (!s.full) return false;
    // The ad is taken out before onEnd runs, so the handler can open the next one; OpenFullScreen
    // refuses while full is set.
    OpenAd ad = std::move(*s.full);
    s.full.reset();
    s.changed();
    // Indexed by End, so the order must match the enum: Skipped is 1 and gives "skipped".
    const char* names[] = {"closed", "skipped", "interrupted"};
    AdServices::TraceEvent("screen", names[static_cast<int>(how)],
                           {{"kind", ad.ad.kind}, {"unit", ad.ad.unitId}});
    if (ad.handlers.onEnd) ad.handlers.onEnd(how);
    return true;
}
}  // namespace

std::optional<BannerDisplay> AdScreen::Banner() {
    const ScreenState& s = state();
    if (s.banners.empty()) return std::nullopt;
    return s.banners.back().display;
}

int AdScreen::BannerCount() {
    return static_cast<int>(state().banners.size());
}

std::optional<FullScreenAd> AdScreen::FullScreen() {
    const ScreenState& s = state();
    if (!s.full) return std::nullopt;
    return s.full->ad;
}

bool AdScreen::Close() {
    return end(End::Closed);
}

bool AdScreen::Skip() {
    ScreenState& s = state();
    if (!s.full) return false;
    return end(s.full->ad.canSkip ? End::Skipped : End::Closed);
}

bool AdScreen::Interrupt() {
    return end(End::Interrupted);
}

bool AdScreen::Click() {
    ScreenState& s = state();
    if (!s.full) return false;
    AdServices::TraceEvent("screen", "click",
                           {{"kind", s.full->ad.kind}, {"unit", s.full->ad.unitId}});
    // Calls a copy, since the handler may end the ad and with it the stored function.
    if (auto f = s.full->handlers.onClick) f();
    return true;
}

bool AdScreen::ClickBanner() {
    ScreenState& s = state();
    // A banner takes no clicks while a full-screen ad is open.
    if (s.banners.empty() || s.full) return false;
    // Copied because the callback may hide or replace the banner.
    ShownBanner b = s.banners.back();
    AdServices::TraceEvent("screen", "banner click", {{"unit", b.display.unitId}});
    if (b.onClick) b.onClick();
    return true;
}

bool AdScreen::OpenFullScreen(FullScreenAd ad, Handlers handlers, int owner) {
    ScreenState& s = state();
    if (s.full) return false;
    // Traced before the move below empties the strings.
    AdServices::TraceEvent("screen", "open", {{"kind", ad.kind}, {"unit", ad.unitId}});
    s.full = OpenAd{owner, std::move(ad), std::move(handlers)};
    s.changed();
    return true;
}

void AdScreen::DropFullScreen(int owner) {
    ScreenState& s = state();
    if (s.full && s.full->owner == owner) {
        s.full.reset();
        s.changed();
    }
}

void AdScreen::ShowBanner(int owner, BannerDisplay banner, std::function<void()> onClick) {
    // Leaves one entry per owner and moves a repeated one to the back: after owners 1 and 2,
    // showing 1 again makes 1 the banner drawn.
    HideBanner(owner);
    state().banners.push_back({owner, std::move(banner), std::move(onClick)});
    state().changed();
}

void AdScreen::HideBanner(int owner) {
    if (std::erase_if(state().banners, [owner](const ShownBanner& b) { return b.owner == owner; }))
        state().changed();
}

uint64_t AdScreen::Version() {
    return state().version;
}

int AdScreen::NewOwner() {
    return ++state().lastOwner;
}

// Ends everything without calling handlers. The version moves on and lastOwner is kept, so the
// overlay notices and old owner ids are not given out again.
void AdScreen::Reset() {
    ScreenState& s = state();
    s.banners.clear();
    s.full.reset();
    ++s.version;
}

}  // namespace engine
