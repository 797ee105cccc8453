/*
 * Lays out text on demand and keeps the results until something they depend on changes. The
 * setters that affect layout raise a version number, and cached compares that version, the wrap
 * width and the box with those of the stored layout. Measuring and drawing have separate caches,
 * so the fit in the layout pass and the final draw do not push out each other's result.
 */
#include "platform/ui/label.h"

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/device/trace.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_fields.h"

namespace engine {

TALKISLE_COMPONENT(Label);

void Label::setText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    changed();
    if (Trace::Enabled()) Trace::Event("text", {{"path", object().path()}, {"text", text_}});
}

void Label::setFontSize(float size) {
    if (size == size_) return;
    size_ = size;
    changed();
}

void Label::setFont(std::string_view name) {
    if (name == fontName_) return;
    fontName_.assign(name.data(), name.size());
    // Only forgets the old face; the new one is looked up by the next call to font().
    fontLooked_ = false;
    font_ = nullptr;
    changed();
}

const Font* Label::font() const {
    if (!fontLooked_) {
        // Set before the result is known, so a name that yields no font is not looked up again
        // until the name changes.
        fontLooked_ = true;
        font_ = Fonts::Get(fontName_);
    }
    return font_;
}

void Label::setAlignment(HAlign h, VAlign v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    changed();
}

void Label::setWrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    changed();
}

void Label::setLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    changed();
}

const TextLayout& Label::cached(Cache& c, float wrapWidth, glm::vec2 box) const {
    // A new cache has version 0 while labels start at 1, so the first call always lays out. The
    // returned reference is to the cache itself, and a later call with other values overwrites it.
    if (c.version == version_ && c.wrapWidth == wrapWidth && c.box == box) return c.layout;
    c.version = version_;
    c.wrapWidth = wrapWidth;
    c.box = box;
    if (const Font* f = font()) {
        TextStyle style;
        style.size = size_;
        style.wrapWidth = wrapWidth;
        style.lineSpacing = lineSpacing_;
        style.hAlign = hAlign_;
        style.vAlign = vAlign_;
        style.box = box;
        f->Layout(text_, style, c.layout);
    } else {
        // Without a font the layout is emptied, so glyphs of an earlier font do not linger.
        c.layout.clear();
    }
    return c.layout;
}

glm::vec2 Label::MeasureIn(float width) const {
    // The box is fixed at zero so that the measurement depends on the wrap width alone.
    return cached(measure_, wrap_ ? width : 0.0f, glm::vec2(0.0f)).size;
}

const TextLayout& Label::LayoutIn(glm::vec2 box) const {
    return cached(draw_, wrap_ ? box.x : 0.0f, box);
}

const TextLayout& Label::layout() const {
    RectTransform* rt = rectTransform();
    return LayoutIn(rt ? rt->size() : glm::vec2(0.0f));
}

void Label::ApplyFit(glm::vec2 parentSize) {
    if (fit_ == Fit::None) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const bool limited = wrap_ && maxWidth_ > 0.0f;
    if (fit_ == Fit::Width || fit_ == Fit::Both) {
        // Width is the text's own, not maxWidth: a text measuring 120 with maxWidth 300 gets a
        // rectangle 120 wide.
        glm::vec2 m = MeasureIn(limited ? maxWidth_ : 0.0f);
        rt->SetSizeIn(Axis::Horizontal, m.x, parentSize);
        // Uses the same measurement as the width, so the height matches the lines as wrapped at
        // maxWidth.
        if (fit_ == Fit::Both) rt->SetSizeIn(Axis::Vertical, m.y, parentSize);
    } else {
        // The width is resolved against the given parent size, since the height depends on where
        // the lines wrap.
        const float width = rt->SizeIn(parentSize).x;
        rt->SetSizeIn(Axis::Vertical, MeasureIn(width).y, parentSize);
    }
}

void Label::LoadFields(Fields& f) {
    Graphic::LoadFields(f);
    // Assigned directly rather than through setText, so loading writes no trace event.
    std::string s = text_;
    f.read("text", s);
    text_ = s;
    f.read("size", size_);
    std::string font = fontName_;
    f.read("font", font);
    if (f.has("bold")) {
        bool bold = false;
        f.read("bold", bold);
        // A true "bold" replaces any "font" the template names; false leaves that font in place.
        if (bold) font = Fonts::kBold;
    }
    setFont(font);
    ReadEnum(f, "align", hAlign_,
             {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
    ReadEnum(f, "valign", vAlign_,
             {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}});
    f.read("wrap", wrap_);
    f.read("lineSpacing", lineSpacing_);
    ReadEnum(
        f, "fit", fit_,
        {{"none", Fit::None}, {"width", Fit::Width}, {"height", Fit::Height}, {"both", Fit::Both}});
    f.read("maxWidth", maxWidth_);
    // The fields above were written without their setters, so the version is raised here to make
    // both caches lay out again.
    changed();
}

}  // namespace engine
