// Puts what the simulated ads show (AdScreen) on screen as UI objects: a labelled strip at
// the bottom for the banner, and for the open full-screen ad a placeholder over everything
// with its label, a "Close" button and, for rewarded videos, a "Skip" button. Tapping the
// strip or the placeholder is a click on the ad.
//
// The objects live under "[Ads]" in the persistent scene (scene loads leave them alone), on
// a canvas that sorts above the game's UI. They follow AdScreen once per frame, in the layout
// phase before the UI is laid out, so a change is on screen in the frame it was made.
#pragma once

namespace engine {

class SceneObject;

class AdOverlay {
  public:
    static constexpr int kSortOrder = 1000;
    // Starts following AdScreen; the ad services call it when they first show something.
    static void Attach();
    // The overlay's root, or nothing while no ad is shown.
    static SceneObject* Root();
};

}  // namespace engine
