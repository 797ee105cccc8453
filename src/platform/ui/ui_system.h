// The UI module's frame work and registries: the live root canvases and scroll views, the
// layout pass (Phase::Layout, priority 100: after camera work) and the event system's slot in
// the input phase (priority 100: after the pointer devices at -100). Both hook into the frame
// loop when the first canvas is enabled.
//
// The layout pass, per root canvas in draw order, walks the active tree once, parents before
// children: it applies each label's size-to-text, keeps free-area layers on the free area,
// lets each grid lay out its children, places every rectangle and appends a draw item for
// each enabled graphic, clipped by the scroll view viewports above it.
#pragma once

#include <vector>

namespace engine {

class Canvas;
class ScrollView;

class UiSystem {
  public:
    static void AddCanvas(Canvas* c);
    static void RemoveCanvas(Canvas* c);
    // Enabled root canvases, by sort order, then in the order they were enabled.
    static const std::vector<Canvas*>& Canvases();
    static void AddScrollView(ScrollView* s);
    static void RemoveScrollView(ScrollView* s);

    // Runs the layout pass now (the frame loop does it once per frame).
    static void RunLayout();
    static void Reset();
};

}  // namespace engine
