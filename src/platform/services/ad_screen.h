// What the simulated ads put on screen, for the renderer, the UI and the player bot: the
// banner strip (unit id, label, position, size in pixels) and the one full-screen ad that can
// be open at a time (interstitial, rewarded video, or the page a banner click opens), with
// the actions a player has on it: close, skip, click.
//
// The actions take effect at once on what is shown; the owning service's events about them
// arrive on a later frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Screen places of the ad service; the numbers are the service's own.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

struct BannerDisplay {
    std::string unitId;
    std::string label;  // the placeholder's text
    AdPosition position = AdPosition::Bottom;
    int width = 0, height = 0;  // pixels
};

struct FullScreenAd {
    std::string kind;  // "interstitial", "rewarded" or "banner page"
    std::string unitId;
    std::string label;
    bool canSkip = false;  // a skip action as well as close (rewarded videos)
};

class AdScreen {
  public:
    // The banner to draw, if one is showing (the latest shown when there are several).
    static std::optional<BannerDisplay> Banner();
    static int BannerCount();
    // The open full-screen ad, if any.
    static std::optional<FullScreenAd> FullScreen();

    // Player actions; each returns false when there is nothing to act on.
    // Close: the close button (an interstitial closes; a rewarded video counts as watched).
    static bool Close();
    // Skip: a rewarded video ends unwatched; on other ads the same as Close.
    static bool Skip();
    // Click on the full-screen ad's content.
    static bool Click();
    // The ad ends with no known outcome (the app was sent away while it played).
    static bool Interrupt();
    // Click on the showing banner: opens the banner's page as a full-screen ad.
    static bool ClickBanner();

    // Counts the changes of what is shown (the overlay redraws when it moves).
    static uint64_t Version();

    // --- for the services ----------------------------------------------------------------
    enum class End { Closed, Skipped, Interrupted };
    struct Handlers {
        std::function<void(End)> onEnd;
        std::function<void()> onClick;
    };
    // Opens a full-screen ad; false (nothing opened) while another one is open.
    static bool OpenFullScreen(FullScreenAd ad, Handlers handlers, int owner);
    // Removes the full-screen ad of `owner` without any event (its object was destroyed).
    static void DropFullScreen(int owner);
    static void ShowBanner(int owner, BannerDisplay banner, std::function<void()> onClick);
    static void HideBanner(int owner);
    // A fresh id for ShowBanner / OpenFullScreen owners.
    static int NewOwner();
    static void Reset();
};

}  // namespace engine
