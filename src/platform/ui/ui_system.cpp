/*
 * Registers canvases and scroll views and turns each root canvas's tree into a list of draw items.
 * The first registration of either kind hooks the input and layout passes into the frame loop.
 * Layout steps the scroll views, then a Walker goes down each root canvas's tree, handing children
 * their parent's placement and clip. The registries hold plain pointers in one shared State, so a
 * canvas or scroll view must be removed before it is destroyed.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/device/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/free_area.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace engine {

namespace {
struct LayoutPass : FrameSystem {
    void Run(Phase) override { UiSystem::RunLayout(); }
    void Reset() override { UiSystem::Reset(); }
};
struct InputPass : FrameSystem {
    void Run(Phase) override { EventSystem::Process(); }
    void Reset() override { EventSystem::Reset(); }
};

struct State {
    std::vector<Canvas*> canvases;
    std::vector<ScrollView*> scrollViews;
    LayoutPass layout;
    InputPass input;
    // Stays true through Reset(), which empties only the two lists, so the passes are not added
    // twice.
    bool hooked = false;
};
State& state() {
    static State s;
    return s;
}

void hook() {
    State& s = state();
    if (s.hooked) return;
    s.hooked = true;
    // The loop gets pointers into the static State, which outlive every frame.
    FrameLoop::Add(Phase::Input, &s.input, 100);
    FrameLoop::Add(Phase::Layout, &s.layout, 100);
}

// One root canvas: places the tree and fills the canvas's draw list.
class Walker {
  public:
    // The walk only appends to `out`; the caller clears it first.
    Walker(Canvas& canvas, std::vector<UiDrawItem>& out)
        : out_(out), factor_(canvas.scaleFactor()) {}

    // `parent` is the parent's placement; for the canvas itself (isRoot), its own.
    void visit(SceneObject& o, const RectPlacement& parent, const Rect& clip, bool isRoot) {
        // Returning here drops the whole subtree, not just this object.
        if (!o.activeSelf() || o.destroyPending()) return;
        RectPlacement p = parent;
        RectTransform* rt = nullptr;
        // An object without a RectTransform keeps its parent's placement, and its children are
        // placed in that same one.
        for (const auto& c : o.components())
            if ((rt = dynamic_cast<RectTransform*>(c.get()))) break;
        if (!isRoot && rt) {
            // Size-to-text first: it changes this very rectangle.
            if (Label* label = o.GetComponent<Label>();
                label && label->enabled() && label->fit() != Label::Fit::None)
                label->ApplyFit(parent.rect.size());
            // Also before PlaceIn, so the rectangle placed below is this frame's.
            if (FreeAreaRect* area = o.GetComponent<FreeAreaRect>(); area && area->enabled())
                area->ApplyIn(parent.canvasRect(), factor_);
            p = rt->PlaceIn(parent);
        }
        // Canvas units to pixels: at factor 2, (10, 20, 100, 50) becomes (20, 40, 200, 100).
        const Rect screen = toScreen(p.canvasRect());
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            emit(*g, p, screen, clip);
        }
        Rect childClip = clip;
        if (rt) {
            // Needs this object's own size, and must run before the children are visited, since
            // they are placed from what the grid sets.
            for (const auto& c : o.components())
                if (auto* grid = dynamic_cast<GridLayoutGroup*>(c.get()); grid && grid->enabled())
                    grid->Arrange(p.rect.size());
            // Intersecting means a nested viewport can narrow the clip but never widen it. The
            // object's own graphics were emitted with the inherited clip.
            if (rt->clipsChildren) childClip = clip.Intersect(screen);
        }
        for (const auto& child : o.children()) visit(*child, p, childClip, false);
    }

  private:
    Rect toScreen(const Rect& r) const {
        return {r.x * factor_, r.y * factor_, r.width * factor_, r.height * factor_};
    }

    void emit(const Graphic& g, const RectPlacement& p, const Rect& screen, const Rect& clip) {
        // Skips this graphic only; children reaching into view are still visited.
        if (screen.Intersect(clip).Empty()) return;  // nothing of it shows
        UiDrawItem item;
        item.graphic = &g;
        item.rect = screen;
        item.clip = clip;
        item.color = g.drawColor();
        // The horizontal scale stands for both axes.
        item.scale = factor_ * p.scale.x;
        if (const auto* image = dynamic_cast<const Image*>(&g)) {
            item.kind = UiDrawItem::Kind::Image;
            // A local radius of 12 at scale 2 gives 24 pixels, but an element 200 by 30 pixels
            // caps it at 15, half its shorter side. The absolute value keeps a mirrored element's
            // radius positive.
            item.radius =
                std::min(image->CornerRadius(p.rect.width, p.rect.height) * std::abs(item.scale),
                         std::min(screen.width, screen.height) * 0.5f);
        } else if (const auto* label = dynamic_cast<const Label*>(&g)) {
            item.kind = UiDrawItem::Kind::Text;
            // Laid out in local units; item.scale takes the glyphs to pixels.
            const TextLayout& text = label->LayoutIn(p.rect.size());
            if (text.glyphs.empty()) return;
        } else {
            return;
        }
        out_.push_back(item);
    }

    std::vector<UiDrawItem>& out_;
    float factor_;
};
}  // namespace

void UiSystem::AddCanvas(Canvas* c) {
    hook();
    auto& list = state().canvases;
    // A canvas already listed keeps its place, so a changed sortOrder counts only after a remove
    // and an add.
    if (std::find(list.begin(), list.end(), c) != list.end()) return;
    // After every canvas of the same or lower sort order: ties keep the enable order.
    auto at =
        std::upper_bound(list.begin(), list.end(), c->sortOrder,
                         [](int order, const Canvas* other) { return order < other->sortOrder; });
    // With orders 0, 1, 1, 5 listed, a new canvas of order 1 goes in at index 3.
    list.insert(at, c);
}

void UiSystem::RemoveCanvas(Canvas* c) {
    std::erase(state().canvases, c);
}

const std::vector<Canvas*>& UiSystem::Canvases() {
    return state().canvases;
}

void UiSystem::AddScrollView(ScrollView* s) {
    hook();
    auto& list = state().scrollViews;
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

void UiSystem::RemoveScrollView(ScrollView* s) {
    std::erase(state().scrollViews, s);
}

void UiSystem::RunLayout() {
    State& s = state();
    const float dt = Time::deltaTime();
    // By index, so a registry that changes during LateUpdate leaves no stale iterator. Runs before
    // the walk, so what it moves is placed this frame.
    for (size_t i = 0; i < s.scrollViews.size(); ++i) s.scrollViews[i]->LateUpdate(dt);
    const Rect screen(0.0f, 0.0f, static_cast<float>(Screen::width()),
                      static_cast<float>(Screen::height()));
    for (Canvas* c : s.canvases) {
        auto& list = c->mutableDrawList();
        // Cleared before the root test, so a canvas that is no longer a root keeps no items from
        // an earlier frame.
        list.clear();
        if (!c->isRootCanvas()) continue;
        const RectPlacement root = c->rootPlacement();
        Walker w(*c, list);
        w.visit(c->object(), root, screen, true);
    }
}

void UiSystem::Reset() {
    State& s = state();
    s.canvases.clear();
    s.scrollViews.clear();
}

}  // namespace engine
