// The free area: the part of the screen where the UI may put what is tapped or read. It is
// the screen less the device's safe-area insets (engine::Screen) and less the bands that
// overlays hold at the top or bottom edge, such as a banner ad; bands sit inside the insets.
//
//   FreeArea::HoldBand(owner, ScreenEdge::Bottom, 50);   // a 50-pixel banner strip
//   engine::Rect r = FreeArea::Pixels();                  // where the buttons may go
//
// A FreeAreaRect component keeps a UI layer on this area.
#pragma once

#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace engine {

enum class ScreenEdge { Top, Bottom };

class FreeArea {
  public:
    // In screen pixels, origin bottom-left, y up. Never larger than the screen; empty when
    // the insets and bands take it all.
    static Rect Pixels();
    // The screen less the safe-area insets only (where a band itself is drawn).
    static Rect SafePixels();
    // Where the band of `owner` lies on the screen (empty when it holds none).
    static Rect BandPixels(int owner);

    // Holds a band `pixels` high at `edge` for `owner`; bands at the same edge stack, in the
    // order they were first held. Zero (or less) releases the owner's band.
    static void HoldBand(int owner, ScreenEdge edge, float pixels);
    // A fresh owner id for HoldBand.
    static int NewOwner();
};

// Keeps its object's rectangle on the free area: in every layout pass its anchors are set to
// the free area as it lies within the parent's rectangle (usually the whole canvas), with no
// offsets, so bands and insets that come and go move it in the same frame.
class FreeAreaRect : public Component {
  public:
    // Canvas units per screen pixel are `1 / scaleFactor`; `parentCanvasRect` is the parent's
    // rectangle in canvas units.
    void ApplyIn(const Rect& parentCanvasRect, float scaleFactor);
    void StepCreate() override;
};

}  // namespace engine
