// The simulated rewarded video ad service: initialise with a game id, load a placement, show
// it as a full-screen placeholder (AdScreen) with a close (watched) and a skip action. The
// service answers through listener interfaces, always on a later frame and on the main
// thread, so a listener that loads again on a failure never recurses.
//
// A listener must outlive nothing: events for a listener object that is gone are dropped.
#pragma once

#include <string>

#include "platform/services/ad_event.h"

namespace engine {

enum class RewardedInitError { INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class RewardedLoadError {
    INITIALIZE_FAILED,
    INTERNAL_ERROR,
    INVALID_ARGUMENT,
    NO_FILL,
    TIMEOUT
};
enum class RewardedShowError {
    NOT_INITIALIZED,
    NOT_READY,
    VIDEO_PLAYER_ERROR,
    INVALID_ARGUMENT,
    NO_CONNECTION,
    ALREADY_SHOWING,
    INTERNAL_ERROR
};
enum class RewardedCompletionState { SKIPPED, COMPLETED, UNKNOWN };

// The enumerator's name as the service spells it ("NO_FILL").
const char* Name(RewardedInitError e);
const char* Name(RewardedLoadError e);
const char* Name(RewardedShowError e);
const char* Name(RewardedCompletionState s);

class RewardedInitListener {
  public:
    virtual ~RewardedInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(RewardedInitError error, const std::string& message) = 0;
    ListenerToken rewardedInitToken;
};

class RewardedLoadListener {
  public:
    virtual ~RewardedLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, RewardedLoadError error,
                                  const std::string& message) = 0;
    ListenerToken rewardedLoadToken;
};

class RewardedShowListener {
  public:
    virtual ~RewardedShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, RewardedShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, RewardedCompletionState state) = 0;
    ListenerToken rewardedShowToken;
};

class RewardedAds {
  public:
    // Starts the service. An empty game id fails with INVALID_ARGUMENT.
    static void Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                           RewardedInitListener* listener);
    static bool IsInitialized();
    // Loads an ad of the placement; every call gets one answer. Before Initialize, or after
    // it failed: INITIALIZE_FAILED. Offline (AdServices): INTERNAL_ERROR after the failure
    // delay.
    static void Load(const std::string& placementId, RewardedLoadListener* listener);
    // A loaded, not yet shown ad of the placement exists.
    static bool IsLoaded(const std::string& placementId);
    // Shows the placement's loaded ad (using it up). Not initialised, not loaded, or another
    // full-screen ad open: OnShowFailure on a later frame.
    static void Show(const std::string& placementId, RewardedShowListener* listener);

    // Tests: the next Initialize fails with this error and message.
    static void FailNextInitialize(RewardedInitError error, const std::string& message);
};

}  // namespace engine
