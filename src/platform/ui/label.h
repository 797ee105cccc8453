// Label: a text in a font, size and colour, aligned in its rectangle and wrapped to its width.
//
// It can size its rectangle to its text ("fit"): the layout pass applies that once per frame,
// after the game's code of the frame has run, so code sees the new size on the next frame.
// Changing the text writes a `text` trace event {"path", "text"}. Not a raycast target
// unless a template says so.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace engine {

class Label : public Graphic {
  public:
    enum class Fit { None, Width, Height, Both };

    Label() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void setText(std::string_view text);

    float fontSize() const { return size_; }
    void setFontSize(float size);
    // Font name ("DejaVuSans", "DejaVuSans-Bold"); the face is looked up when first needed.
    const std::string& fontName() const { return fontName_; }
    void setFont(std::string_view name);
    const Font* font() const;

    HAlign hAlign() const { return hAlign_; }
    VAlign vAlign() const { return vAlign_; }
    void setAlignment(HAlign h, VAlign v);
    bool wrap() const { return wrap_; }
    void setWrap(bool wrap);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);

    // Size to text: Width takes the text's width (wrapped at maxWidth when wrapping and
    // maxWidth > 0); Height takes the height of the text wrapped at the current width; Both
    // does both, so a short text gives a small box and a long one wraps at maxWidth.
    Fit fit() const { return fit_; }
    void setFit(Fit fit) { fit_ = fit; }
    float maxWidth() const { return maxWidth_; }
    void setMaxWidth(float w) { maxWidth_ = w; }

    // The size the text needs for a rectangle `width` wide (wrapping at `width` when it wraps).
    glm::vec2 MeasureIn(float width) const;
    // The text laid out in a box of `box` (local units): lines, glyph pen positions from the
    // box's top-left corner. Cached until the text, a setting or the box changes.
    const TextLayout& LayoutIn(glm::vec2 box) const;
    // The text laid out in the current rectangle.
    const TextLayout& layout() const;

    // Layout pass: applies the fit to this label's rectangle inside a parent of `parentSize`.
    void ApplyFit(glm::vec2 parentSize);

    void LoadFields(Fields& fields) override;

  private:
    struct Cache {
        TextLayout layout;
        uint64_t version = 0;
        glm::vec2 box{-1.0f};
        float wrapWidth = -1.0f;
    };
    void changed() { ++version_; }
    const TextLayout& cached(Cache& cache, float wrapWidth, glm::vec2 box) const;

    std::string text_;
    std::string fontName_ = Fonts::kRegular;
    float size_ = 32.0f;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    Fit fit_ = Fit::None;
    float maxWidth_ = 0.0f;

    uint64_t version_ = 1;
    mutable const Font* font_ = nullptr;
    mutable bool fontLooked_ = false;
    // Two caches: one for measuring (fit), one for drawing in the final box.
    mutable Cache measure_, draw_;
};

}  // namespace engine
