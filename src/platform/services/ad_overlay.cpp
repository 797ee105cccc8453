/*
 * Mirrors the state of AdScreen as UI objects. Once per frame Run compares the version it last
 * built with the current one and, when they differ, throws the whole tree away and builds a new
 * one; the banner strip is also refitted each frame, since the screen or its insets may change
 * without a new version. Control flows back through the buttons: a tap calls an AdScreen action,
 * and what that changes returns here as a new version.
 */
#include "platform/services/ad_overlay.h"

#include "platform/device/screen.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/services/ad_screen.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/free_area.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {
constexpr Color kStripColor = Color::Bytes(0x30, 0x30, 0x38);
constexpr Color kPageColor = Color::Bytes(0x18, 0x18, 0x20);
constexpr Color kButtonColor = Color::Bytes(0xF0, 0xF0, 0xF0);
constexpr Color kTextColor = Color::Bytes(0xFF, 0xFF, 0xFF);
constexpr Color kButtonTextColor = Color::Bytes(0x20, 0x20, 0x20);

SceneObject* child(SceneObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                   glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
    auto o = std::make_unique<SceneObject>(name);
    SceneObject* raw = o.get();
    // Adopted before it gets components: under the inactive root the new object is inactive too,
    // so no create or enable step runs on a half-built tree.
    parent.adoptChild(std::move(o));
    auto* rt = raw->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return raw;
}

void label(SceneObject& on, const std::string& text, float size, Color color) {
    // Stretched over the whole parent and 40 narrower, which leaves a margin of 20 on either side:
    // a button 240 wide gives its text 200.
    SceneObject* o = child(on, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
    auto* l = o->AddComponent<Label>();
    l->color = color;
    l->setFontSize(size);
    l->setAlignment(HAlign::Center, VAlign::Middle);
    l->setText(text);
}

// A filled rectangle that is also a button calling `onClick`.
void clickable(SceneObject& o, Color color, bool (*onClick)()) {
    auto* img = o.AddComponent<Image>();
    img->color = color;
    // The action changes AdScreen, not these objects. They are replaced in a later Run, so a
    // button is not torn down by this class inside its own click.
    o.AddComponent<Button>()->onClick.Add([onClick] { onClick(); });
}

class OverlaySystem : public FrameSystem {
  public:
    bool attached = false;
    uint64_t shownVersion = 0;
    bool showing = false;
    Ref<SceneObject> root;
    Ref<RectTransform> strip;
    int stripPixels = 0;
    ScreenEdge stripEdge = ScreenEdge::Bottom;
    // The strip's band of the free area: UI that must stay tappable keeps off it.
    const int bandOwner = FreeArea::NewOwner();

    // The showing flag separates "no ad" from "objects lost": a null root alone would cause a
    // rebuild on every frame without an ad.
    void Run(Phase) override {
        // A reset of the scenes takes the objects away: build them again.
        if (AdScreen::Version() != shownVersion || (showing && !root)) rebuild();
        if (strip)
            fitStrip();
        else
            FreeArea::HoldBand(bandOwner, stripEdge, 0.0f);
    }

    // AdScreen's version starts at 1 and only grows, so 0 never matches it and the next Run
    // rebuilds. The attached flag stays as it is.
    void Reset() override {
        shownVersion = 0;
        showing = false;
        root.reset();
        strip.reset();
    }

    void rebuild() {
        shownVersion = AdScreen::Version();
        if (root) {
            root->SetActive(false);  // off screen now; freed at the end of the frame
            Destroy(root.get());
        }
        root.reset();
        strip.reset();
        auto banner = AdScreen::Banner();
        auto full = AdScreen::FullScreen();
        showing = banner || full;
        // With root and strip left null, Root() gives nothing and Run sets the held band to zero
        // height.
        if (!showing) return;

        SceneObject* r = SceneManager::Persistent().CreateObject("[Ads]");
        r->SetActive(false);  // built inactive, then shown whole
        r->AddComponent<RectTransform>();
        r->AddComponent<Canvas>()->sortOrder = AdOverlay::kSortOrder;
        if (banner) {
            SceneObject* b = child(*r, "Banner", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0});
            clickable(*b, kStripColor, &AdScreen::ClickBanner);
            label(*b, banner->label, 34, kTextColor);
            strip = b->GetComponent<RectTransform>();
            stripPixels = banner->height;
            // Every other position, Center included, goes to the bottom edge.
            const bool atTop = banner->position == AdPosition::Top ||
                               banner->position == AdPosition::TopLeft ||
                               banner->position == AdPosition::TopRight;
            stripEdge = atTop ? ScreenEdge::Top : ScreenEdge::Bottom;
        }
        if (full) {
            SceneObject* page =
                child(*r, "FullScreen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            clickable(*page, kPageColor, &AdScreen::Click);
            label(*page, full->label, 48, kTextColor);
            SceneObject* close =
                child(*page, "Close", {1, 1}, {1, 1}, {1, 1}, {-40, -80}, {240, 110});
            clickable(*close, kButtonColor, &AdScreen::Close);
            label(*close, "Close", 44, kButtonTextColor);
            // Only the left corner depends on the ad; "Close" is on every full-screen page.
            if (full->canSkip) {
                SceneObject* skip =
                    child(*page, "Skip", {0, 1}, {0, 1}, {0, 1}, {40, -80}, {240, 110});
                clickable(*skip, kButtonColor, &AdScreen::Skip);
                label(*skip, "Skip", 44, kButtonTextColor);
            }
        }
        // Stored before activation, so Root() already answers for code that runs in the enable
        // steps.
        root = r;
        r->SetActive(true);
    }

    // The strip is sized in screen pixels and sits inside the safe-area insets, on the band
    // it holds; the overlay's canvas spans the screen, so anchors in screen fractions place it.
    void fitStrip() {
        // The band is claimed first, because the rectangle read next is the one held under this
        // owner id.
        FreeArea::HoldBand(bandOwner, stripEdge, static_cast<float>(stripPixels));
        const Rect band = FreeArea::BandPixels(bandOwner);
        const glm::vec2 screen(static_cast<float>(Screen::width()),
                               static_cast<float>(Screen::height()));
        // A screen without a size would mean dividing by zero; the strip keeps its earlier anchors
        // until a later frame.
        if (screen.x <= 0.0f || screen.y <= 0.0f) return;
        // Pixels become fractions of the screen: on a 1000 by 2000 screen, a band from (0, 0) to
        // (1000, 100) gives anchors (0, 0) and (1, 0.05). Offset and size delta are then zero, as
        // the anchors alone describe the rectangle.
        strip->anchorMin = band.min() / screen;
        strip->anchorMax = band.max() / screen;
        strip->anchoredPosition = glm::vec2(0.0f);
        strip->sizeDelta = glm::vec2(0.0f);
    }
};

// Built on first use and kept for the whole run, as the frame loop is handed its address.
OverlaySystem& overlay() {
    static OverlaySystem s;
    return s;
}
}  // namespace

void AdOverlay::Attach() {
    OverlaySystem& s = overlay();
    // AdScreen calls this on each change, so the flag keeps the system from being added twice.
    if (s.attached) return;
    s.attached = true;
    // Before the UI's own layout pass (priority 100).
    FrameLoop::Add(Phase::Layout, &s, -100);
}

SceneObject* AdOverlay::Root() {
    return overlay().root.get();
}

}  // namespace engine
