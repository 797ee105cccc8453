/*
 * Works out which part of the screen is left for UI once the safe insets and the bands held along
 * the bottom and top edges are taken off. Owners register bands through HoldBand in one shared
 * list, whose order decides how they stack from the edge inwards. FreeAreaRect turns the remaining
 * pixels into anchors within its parent.
 */
#include "platform/ui/free_area.h"

#include <algorithm>
#include <vector>

#include "platform/assets/component_registry.h"
#include "platform/device/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/rect_transform.h"

namespace engine {

TALKISLE_COMPONENT(FreeAreaRect);

namespace {
struct Band {
    int owner;
    ScreenEdge edge;
    float pixels;
};
// Bands go with the engine's reset, whether or not any UI has been laid out.
struct BandList : FrameSystem {
    std::vector<Band> list;
    void Run(Phase) override {}
    void Reset() override { list.clear(); }
};
std::vector<Band>& bands() {
    static BandList bands;
    // The static makes the registration happen once, on first use of the list; it is there for
    // Reset, as Run does nothing.
    static const bool hooked = (FrameLoop::Add(Phase::Layout, &bands, -1000), true);
    (void)hooked;
    return bands.list;
}
}  // namespace

Rect FreeArea::SafePixels() {
    const ScreenInsets& in = Screen::safeInsets();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float left = std::clamp(in.left, 0.0f, w), right = std::clamp(in.right, 0.0f, w);
    const float bottom = std::clamp(in.bottom, 0.0f, h), top = std::clamp(in.top, 0.0f, h);
    // Insets that overlap give an empty size, not a negative one: at width 1000, left 700 and
    // right 600 yield max(700, 400) = 700 for both sides.
    return Rect::MinMax({left, bottom}, {std::max(left, w - right), std::max(bottom, h - top)});
}

Rect FreeArea::BandPixels(int owner) {
    const Rect safe = SafePixels();
    float below = safe.y, above = safe.yMax();
    for (const Band& b : bands()) {
        if (b.edge == ScreenEdge::Bottom) {
            if (b.owner == owner) return {safe.x, below, safe.width, b.pixels};
            below += b.pixels;
        } else {
            // A rect starts at its lower edge, so a top band is subtracted before the test, while
            // a bottom band is added after it.
            above -= b.pixels;
            if (b.owner == owner) return {safe.x, above, safe.width, b.pixels};
        }
    }
    return {};
}

Rect FreeArea::Pixels() {
    const Rect safe = SafePixels();
    float bottom = safe.y, top = safe.yMax();
    for (const Band& b : bands()) {
        if (b.edge == ScreenEdge::Bottom)
            bottom += b.pixels;
        else
            top -= b.pixels;
    }
    // Bottom is limited first, then top is kept from falling below it, so bands taller than the
    // safe area leave zero height.
    bottom = std::min(bottom, safe.yMax());
    top = std::max(top, bottom);
    return Rect::MinMax({safe.x, bottom}, {safe.xMax(), top});
}

void FreeArea::HoldBand(int owner, ScreenEdge edge, float pixels) {
    auto& list = bands();
    auto it =
        std::find_if(list.begin(), list.end(), [owner](const Band& b) { return b.owner == owner; });
    if (pixels <= 0.0f) {
        if (it != list.end()) list.erase(it);
        return;
    }
    // Resizing in place keeps the band's position in the stack; changing edge moves it to the end.
    if (it != list.end() && it->edge == edge) {
        it->pixels = pixels;
        return;
    }
    if (it != list.end()) list.erase(it);
    list.push_back({owner, edge, pixels});
}

int FreeArea::NewOwner() {
    static int next = 0;
    return ++next;
}

void FreeAreaRect::StepCreate() {
    if (!object().GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
}

void FreeAreaRect::ApplyIn(const Rect& parent, float scaleFactor) {
    RectTransform* rt = object().GetComponent<RectTransform>();
    if (!rt || parent.Empty() || scaleFactor <= 0.0f) return;
    const Rect free = FreeArea::Pixels();
    // With scale 2, free pixels 100 to 900 become 50 to 450, and in a parent spanning 0 to 500 the
    // anchors are 0.1 and 0.9.
    const glm::vec2 lo = free.min() / scaleFactor, hi = free.max() / scaleFactor;
    rt->anchorMin = (lo - parent.min()) / parent.size();
    rt->anchorMax = (hi - parent.min()) / parent.size();
    rt->anchoredPosition = glm::vec2(0.0f);
    rt->sizeDelta = glm::vec2(0.0f);
}

}  // namespace engine
