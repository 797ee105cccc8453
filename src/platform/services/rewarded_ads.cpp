/*
 * Answers initialise, load and show requests for rewarded ads from one shared in-memory state.
 * Each call records or checks that state, takes a watch token from its listener and queues the
 * answer through AdServices::Deliver, so a listener hears back on a later frame. A successful load
 * puts the placement into the loaded set, and a show that opens the screen takes it out again.
 * Load is accepted as soon as Initialize was called with usable arguments, while Show needs the
 * completion to have been delivered.
 */
#include "platform/services/rewarded_ads.h"

#include <optional>
#include <set>

#include "platform/device/log.h"
#include "platform/services/ad_screen.h"
#include "platform/services/ad_services.h"

namespace engine {

namespace {
struct RewardedState {
    bool requested = false;  // Initialize called with usable arguments
    // Set only when the completion is delivered, so it lags behind the requested flag.
    bool initialized = false;
    bool failed = false;
    std::string gameId;
    bool testMode = false;
    bool perPlacement = false;
    // Placements with an ad ready to show. As a set it holds one ad per placement: two loads of
    // the same placement still allow one show.
    std::set<std::string> loaded;
    // A failure planned for the next Initialize, which takes it out whether or not its other
    // arguments are usable.
    std::optional<std::pair<RewardedInitError, std::string>> failNext;
    // The id this service passes to AdScreen when it opens an ad; 0 means none has been taken yet.
    int owner = 0;
};
RewardedState& state() {
    static RewardedState s;
    if (s.owner == 0) s.owner = AdScreen::NewOwner();
    return s;
}

// Calls a listener if it still exists; its exceptions are logged, not passed on.
template <class L, class F>
void notify(std::weak_ptr<char> token, L* listener, const char* what, F&& call) {
    // The token must be tested before the pointer is used: a listener destroyed since the request
    // leaves a pointer that is not null but no longer valid.
    if (!listener || token.expired()) return;
    try {
        call(*listener);
    } catch (const std::exception& e) {
        Log::Errorf("rewarded ad listener {} failed: {}", what, e.what());
    }
}

// Decides the outcome of a load when its delay is over, from the state at that moment. An
// initialisation that failed in the meantime, or a connection lost during the delay, therefore
// turns the load into a failure.
void loadAnswer(const std::string& placement, RewardedLoadListener* l, std::weak_ptr<char> token) {
    RewardedState& s = state();
    auto fail = [&](RewardedLoadError e, const std::string& message) {
        AdServices::TraceEvent(
            "rewarded", "load failed",
            {{"placement", placement}, {"error", Name(e)}, {"message", message}});
        notify(token, l, "load failed",
               [&](RewardedLoadListener& x) { x.OnAdFailedToLoad(placement, e, message); });
    };
    // Tests requested rather than initialized, so a load issued right after Initialize, before its
    // completion arrives, can still succeed.
    if (!s.requested || s.failed)
        return fail(RewardedLoadError::INITIALIZE_FAILED, "the service is not initialized");
    if (placement.empty())
        return fail(RewardedLoadError::INVALID_ARGUMENT, "the placement id is empty");
    if (AdServices::Offline())
        return fail(RewardedLoadError::INTERNAL_ERROR, "no connection to the ad network");
    // The placement is recorded before the listener is told, so OnAdLoaded can call Show at once.
    s.loaded.insert(placement);
    AdServices::TraceEvent("rewarded", "loaded", {{"placement", placement}});
    notify(token, l, "loaded", [&](RewardedLoadListener& x) { x.OnAdLoaded(placement); });
}

// Queues a show failure instead of reporting it directly, so OnShowFailure does not run inside
// Show. The lambda copies the strings and the token because the caller's references may be gone by
// the time it runs.
void showFailure(const std::string& placement, RewardedShowListener* l, std::weak_ptr<char> token,
                 RewardedShowError e, std::string message) {
    AdServices::Deliver(0, [=] {
        AdServices::TraceEvent(
            "rewarded", "show failed",
            {{"placement", placement}, {"error", Name(e)}, {"message", message}});
        notify(token, l, "show failed",
               [&](RewardedShowListener& x) { x.OnShowFailure(placement, e, message); });
    });
}
}  // namespace

namespace detail {
// Returns every field to its default except the owner id, which is carried over so the service
// keeps the same identity towards AdScreen.
void ResetRewardedAds() {
    RewardedState& s = state();
    int owner = s.owner;
    s = RewardedState{};
    s.owner = owner;
}
}  // namespace detail

const char* Name(RewardedInitError e) {
    switch (e) {
        case RewardedInitError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case RewardedInitError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case RewardedInitError::AD_BLOCKER_DETECTED:
            return "AD_BLOCKER_DETECTED";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. The switch has no
    // default case, so a compiler that checks enum switches can point out an enumerator added
    // without a name.
    return "?";
}

const char* Name(RewardedLoadError e) {
    switch (e) {
        case RewardedLoadError::INITIALIZE_FAILED:
            return "INITIALIZE_FAILED";
        case RewardedLoadError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case RewardedLoadError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case RewardedLoadError::NO_FILL:
            return "NO_FILL";
        case RewardedLoadError::TIMEOUT:
            return "TIMEOUT";
    }
    return "?";
}

const char* Name(RewardedShowError e) {
    switch (e) {
        case RewardedShowError::NOT_INITIALIZED:
            return "NOT_INITIALIZED";
        case RewardedShowError::NOT_READY:
            return "NOT_READY";
        case RewardedShowError::VIDEO_PLAYER_ERROR:
            return "VIDEO_PLAYER_ERROR";
        case RewardedShowError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case RewardedShowError::NO_CONNECTION:
            return "NO_CONNECTION";
        case RewardedShowError::ALREADY_SHOWING:
            return "ALREADY_SHOWING";
        case RewardedShowError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
    }
    return "?";
}

const char* Name(RewardedCompletionState s) {
    switch (s) {
        case RewardedCompletionState::SKIPPED:
            return "SKIPPED";
        case RewardedCompletionState::COMPLETED:
            return "COMPLETED";
        case RewardedCompletionState::UNKNOWN:
            return "UNKNOWN";
    }
    return "?";
}

void RewardedAds::Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                             RewardedInitListener* listener) {
    RewardedState& s = state();
    AdServices::TraceEvent(
        "rewarded", "initialize",
        {{"gameId", gameId}, {"testMode", testMode}, {"perPlacementLoad", enablePerPlacementLoad}});
    std::optional<std::pair<RewardedInitError, std::string>> failure = std::move(s.failNext);
    // Moving from an optional leaves it engaged, so without this reset every later Initialize
    // would fail as well.
    s.failNext.reset();
    // A planned failure wins over the argument check: with INTERNAL_ERROR planned, an empty game
    // id reports INTERNAL_ERROR, not INVALID_ARGUMENT.
    if (!failure && gameId.empty())
        failure = {{RewardedInitError::INVALID_ARGUMENT, "the game id is empty"}};
    s.gameId = gameId;
    s.testMode = testMode;
    s.perPlacement = enablePerPlacementLoad;
    // Takes effect at once, before the answer is delivered, which is what lets Load follow
    // Initialize in the same frame.
    s.requested = !failure;
    s.failed = false;
    std::weak_ptr<char> token =
        listener ? listener->rewardedInitToken.watch() : std::weak_ptr<char>();
    // The outcome was fixed above and is copied into the lambda; only initialized and failed
    // change at delivery. Both are set before the listener is notified, so a callback that calls
    // IsInitialized or Load sees the new state.
    AdServices::Deliver(0, [listener, token, failure] {
        RewardedState& st = state();
        if (failure) {
            st.failed = true;
            st.initialized = false;
            AdServices::TraceEvent("rewarded", "init failed",
                                   {{"error", Name(failure->first)}, {"message", failure->second}});
            notify(token, listener, "init failed", [&](RewardedInitListener& l) {
                l.OnInitializationFailed(failure->first, failure->second);
            });
            return;
        }
        st.initialized = true;
        AdServices::TraceEvent("rewarded", "init complete");
        notify(token, listener, "init complete",
               [](RewardedInitListener& l) { l.OnInitializationComplete(); });
    });
}

bool RewardedAds::IsInitialized() {
    return state().initialized;
}

void RewardedAds::Load(const std::string& placementId, RewardedLoadListener* listener) {
    AdServices::TraceEvent("rewarded", "load", {{"placement", placementId}});
    const RewardedState& s = state();
    std::weak_ptr<char> token =
        listener ? listener->rewardedLoadToken.watch() : std::weak_ptr<char>();
    // Failures that need no network are answered without delay. The delay is chosen from the state
    // now, but loadAnswer checks again: going offline after this point gives a failure after the
    // normal load delay.
    bool quick = !s.requested || s.failed || placementId.empty();
    double delay = quick                   ? 0.0
                   : AdServices::Offline() ? AdServices::FailureDelay()
                                           : AdServices::LoadDelay();
    AdServices::Deliver(
        delay, [placementId, listener, token] { loadAnswer(placementId, listener, token); });
}

bool RewardedAds::IsLoaded(const std::string& placementId) {
    return state().loaded.count(placementId) > 0;
}

void RewardedAds::Show(const std::string& placementId, RewardedShowListener* listener) {
    RewardedState& s = state();
    AdServices::TraceEvent("rewarded", "show", {{"placement", placementId}});
    std::weak_ptr<char> token =
        listener ? listener->rewardedShowToken.watch() : std::weak_ptr<char>();
    // The checks run from the argument to the service to the placement, and the first that fails
    // names the error. A show before initialisation thus reports NOT_INITIALIZED even though
    // nothing is loaded either.
    if (placementId.empty())
        return showFailure(placementId, listener, token, RewardedShowError::INVALID_ARGUMENT,
                           "the placement id is empty");
    if (!s.initialized)
        return showFailure(placementId, listener, token, RewardedShowError::NOT_INITIALIZED,
                           "the service is not initialized");
    if (!s.loaded.count(placementId))
        return showFailure(placementId, listener, token, RewardedShowError::NOT_READY,
                           "no ad of placement " + placementId + " is loaded");
    AdScreen::Handlers h;
    h.onClick = [placementId, listener, token] {
        // The inner lambda takes its own copies, so the queued event does not depend on the
        // handler still existing when it runs.
        AdServices::Deliver(0, [=] {
            AdServices::TraceEvent("rewarded", "show click", {{"placement", placementId}});
            notify(token, listener, "show click",
                   [&](RewardedShowListener& l) { l.OnShowClick(placementId); });
        });
    };
    h.onEnd = [placementId, listener, token](AdScreen::End how) {
        // Closing the ad counts as watched to the end and skipping as skipped; any other ending is
        // reported as UNKNOWN.
        RewardedCompletionState st =
            how == AdScreen::End::Closed    ? RewardedCompletionState::COMPLETED
            : how == AdScreen::End::Skipped ? RewardedCompletionState::SKIPPED
                                            : RewardedCompletionState::UNKNOWN;
        AdServices::Deliver(0, [=] {
            AdServices::TraceEvent("rewarded", "show complete",
                                   {{"placement", placementId}, {"state", Name(st)}});
            notify(token, listener, "show complete",
                   [&](RewardedShowListener& l) { l.OnShowComplete(placementId, st); });
        });
    };
    FullScreenAd ad{"rewarded", placementId, "Rewarded test video: " + placementId, true};
    if (!AdScreen::OpenFullScreen(ad, std::move(h), s.owner))
        return showFailure(placementId, listener, token, RewardedShowError::ALREADY_SHOWING,
                           "another full-screen ad is open");
    // The ad is used up only once the screen has opened. A show refused with ALREADY_SHOWING
    // leaves the placement loaded, so it can be tried again without another load.
    s.loaded.erase(placementId);
    AdServices::Deliver(0, [placementId, listener, token] {
        AdServices::TraceEvent("rewarded", "show start", {{"placement", placementId}});
        notify(token, listener, "show start",
               [&](RewardedShowListener& l) { l.OnShowStart(placementId); });
    });
}

void RewardedAds::FailNextInitialize(RewardedInitError error, const std::string& message) {
    // A second call before Initialize replaces the first; failures do not queue up.
    state().failNext = {{error, message}};
}

}  // namespace engine
