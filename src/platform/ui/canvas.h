// Canvas: the root of a UI tree, drawn over the whole screen. Its rectangle is the screen in
// canvas units: the reference resolution (1080 × 1920, portrait) scaled to the screen by the
// scale mode — by default the smaller of the width and height factors, so the whole
// reference area is visible and the longer side of the screen gets extra room.
//
// The layout pass lays each root canvas out once per frame and leaves its draw list for the
// renderer. A canvas under another canvas is an ordinary element of the outer one.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw.h"

namespace engine {

class Canvas : public Component {
  public:
    enum class ScaleMode {
        Expand,              // the smaller factor: the reference fits inside the screen
        Shrink,              // the larger factor: the reference covers the screen
        MatchWidthOrHeight,  // between width (match 0) and height (match 1), in log space
    };

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScaleMode scaleMode = ScaleMode::Expand;
    float match = 0.0f;
    // Canvases draw in increasing sort order (ties: the one enabled first below).
    int sortOrder = 0;

    // Screen pixels per canvas unit, from engine::Screen's current size.
    float scaleFactor() const;
    // The canvas's size in canvas units (the screen divided by the scale factor).
    glm::vec2 size() const;
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;
    // The canvas's own placement: its rectangle spans the canvas, the pivot where the
    // RectTransform's pivot says.
    RectPlacement rootPlacement() const;

    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / scaleFactor(); }
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return canvas * scaleFactor(); }

    // Built by the layout pass of the current frame (see ui_draw.h).
    const std::vector<UiDrawItem>& drawList() const { return drawList_; }
    std::vector<UiDrawItem>& mutableDrawList() { return drawList_; }

    // Enabled root canvases in draw order.
    static const std::vector<Canvas*>& All();

    ~Canvas() override;

    void StepCreate() override;
    void StepEnable() override;
    void StepDisable() override;
    void LoadFields(Fields& fields) override;

  private:
    std::vector<UiDrawItem> drawList_;
};

}  // namespace engine
