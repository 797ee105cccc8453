// Labels: size-to-text applied by the layout pass (seen by code one frame later), wrapping in
// the rectangle, the text trace event, template fields.
#include "platform/ui/label.h"

#include <gtest/gtest.h>

#include "platform/device/trace.h"
#include "platform/time/sequence.h"
#include "platform/ui/font.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
// The label is set to size 44, and Width() and LineHeight() measure at that same size, so the two
// must change together. The label is given no font, so the comparisons also rely on its default
// being Fonts::Regular().
class LabelTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        rt = MakeRect(&canvas->object(), "Text", {0, 0}, {300, 50});
        label = rt->object().AddComponent<Label>();
        label->setFontSize(44);
    }
    static float Width(std::string_view s) { return Fonts::Regular()->MeasureWidth(s, 44); }
    static float LineHeight() { return Fonts::Regular()->metrics(44).lineHeight; }

    Canvas* canvas = nullptr;
    RectTransform* rt = nullptr;
    Label* label = nullptr;
};

TEST_F(LabelTest, FitBothTakesTheTextSizeAtTheLayoutPass) {
    label->setFit(Label::Fit::Both);
    label->setMaxWidth(800);
    label->setText("Hello there");
    EXPECT_EQ(rt->size(), glm::vec2(300, 50)) << "nothing changes before the layout pass";
    Frame();
    EXPECT_NEAR(rt->size().x, Width("Hello there"), 1e-3);
    EXPECT_NEAR(rt->size().y, LineHeight(), 1e-3);
}

TEST_F(LabelTest, FitBothWrapsAtMaxWidth) {
    label->setFit(Label::Fit::Both);
    // Two words fit on a line, so five words break as 2 + 2 + 1, giving the three lines expected
    // below.
    label->setMaxWidth(Width("word word"));
    label->setText("word word word word word");
    Frame();
    EXPECT_NEAR(rt->size().x, Width("word word"), 1e-3);
    EXPECT_NEAR(rt->size().y, 3 * LineHeight(), 1e-3);
    EXPECT_EQ(label->layout().lines.size(), 3u) << "drawn with the same breaks as measured";
}

TEST_F(LabelTest, FitHeightWrapsAtTheCurrentWidthAndFitWidthDoesNotWrap) {
    rt->sizeDelta.x = Width("word word");
    label->setFit(Label::Fit::Height);
    label->setText("word word word word word");
    Frame();
    EXPECT_NEAR(rt->size().x, Width("word word"), 1e-3);
    EXPECT_NEAR(rt->size().y, 3 * LineHeight(), 1e-3);

    // Only the width is fitted now. The text goes back to one line, but the rectangle keeps the
    // three-line height from the previous fit.
    label->setFit(Label::Fit::Width);
    Frame();
    EXPECT_NEAR(rt->size().x, Width("word word word word word"), 1e-3);
    EXPECT_NEAR(rt->size().y, 3 * LineHeight(), 1e-3) << "the height is left alone";
}

TEST_F(LabelTest, FitWithStretchedAnchorsSetsTheSizeNotTheDelta) {
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};  // width stretches over the 1080-unit canvas
    // A stretched width is the anchor span plus the delta: 1080 - 80 = 1000. The vertical anchors
    // coincide, so there the delta is the height itself. Fitting the height must leave the
    // horizontal delta at -80.
    rt->sizeDelta = {-80, 50};
    label->setFit(Label::Fit::Height);
    label->setText("short");
    Frame();
    EXPECT_FLOAT_EQ(rt->size().x, 1000);
    EXPECT_NEAR(rt->size().y, LineHeight(), 1e-3);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, -80);
}

// A speech-bubble-like component: fills its label when created and reads the size one frame
// after its first frame, as the conversation log does.
class Reader : public Component {
  public:
    Label* label = nullptr;
    // Starts at -1, which no real size can be, so a step that did not run is not mistaken for the
    // expected size of zero.
    glm::vec2 seenAtFirstFrame{-1}, seenNextFrame{-1};
    // Records the size before the layout pass of this frame, then leaves the second reading to a
    // sequence.
    void StepFirstFrame() override {
        seenAtFirstFrame = label->rectTransform()->size();
        StartSequence(Read());
    }
    Sequence Read() {
        // Resumes in the following frame, after the layout pass that ended the first one has
        // applied the new size.
        co_await NextFrame();
        seenNextFrame = label->rectTransform()->size();
    }
};

TEST_F(LabelTest, CodeSeesTheNewSizeOneFrameLater) {
    label->setFit(Label::Fit::Both);
    // Settles the empty label first, which shrinks it to zero in both directions. Without this
    // frame the reader would see the fixture's 300 × 50 as the old size.
    Frame();
    auto* reader = rt->object().AddComponent<Reader>();
    // Has to be set before the next Frame(), because StepFirstFrame dereferences it.
    reader->label = label;
    label->setText("What do you do for a living?");
    Frame();  // first frame: the layout pass at its end applies the size
    EXPECT_EQ(reader->seenAtFirstFrame, glm::vec2(0, 0))
        << "old size (empty text) during the frame";
    Frame();
    EXPECT_NEAR(reader->seenNextFrame.x, Width("What do you do for a living?"), 1e-3);
}

TEST_F(LabelTest, TextChangesAreTraced) {
    // Events captured earlier would otherwise end up in the exact list compared below.
    Trace::ClearCaptured();
    label->setText("Hi");
    label->setText("Hi");  // unchanged: no event
    label->setText("Bye");
    std::vector<std::string> texts;
    // Other kinds of event may be captured too, so only those of kind "text" are collected. No
    // frame runs in this test: setText records the event at once.
    for (const auto& e : Trace::Captured())
        if (e["e"] == "text") {
            EXPECT_EQ(e["path"], "Canvas/Text");
            texts.push_back(e["text"].get<std::string>());
        }
    EXPECT_EQ(texts, (std::vector<std::string>{"Hi", "Bye"}));
}

TEST_F(LabelTest, LayoutFollowsTextAndRectangle) {
    label->setText("word word word");
    // LayoutIn lays the text out for the size it is given, without a frame and whatever the
    // label's own rectangle is. Each result is read before the next call, so the test does not
    // rely on a returned reference outliving another layout.
    const TextLayout& wide = label->LayoutIn({2000, 100});
    EXPECT_EQ(wide.lines.size(), 1u);
    const TextLayout& narrow = label->LayoutIn({Width("word"), 100});
    EXPECT_EQ(narrow.lines.size(), 3u);
    label->setWrap(false);
    // The same narrow width that gave three lines gives one, because without wrapping the width no
    // longer breaks lines.
    EXPECT_EQ(label->LayoutIn({Width("word"), 100}).lines.size(), 1u);
}

TEST_F(LabelTest, TemplateFields) {
    SceneObject* o = FromJson(R"({"name": "T", "rect": {"size": [400, 60]}, "components": [
        {"type": "Label", "text": "You got 3 likes.", "size": 44, "color": "#333333", "font": "DejaVuSans-Bold",
         "align": "center", "valign": "middle", "wrap": false, "fit": "both", "maxWidth": 900,
         "lineSpacing": 1.2, "raycastTarget": true}]})",
                              &canvas->object());
    auto* l = o->GetComponent<Label>();
    EXPECT_EQ(l->text(), "You got 3 likes.");
    EXPECT_FLOAT_EQ(l->fontSize(), 44);
    // Hex 33 is 51, and a colour written without an alpha part is opaque.
    EXPECT_EQ(l->color.bytes(), (Color::RGBA8{51, 51, 51, 255}));
    // Stops the test here if the font was not found, since the next line dereferences it.
    ASSERT_NE(l->font(), nullptr);
    EXPECT_EQ(l->font()->name(), "DejaVuSans-Bold");
    EXPECT_EQ(l->hAlign(), HAlign::Center);
    EXPECT_EQ(l->vAlign(), VAlign::Middle);
    EXPECT_FALSE(l->wrap());
    EXPECT_EQ(l->fit(), Label::Fit::Both);
    EXPECT_FLOAT_EQ(l->maxWidth(), 900);
    EXPECT_FLOAT_EQ(l->lineSpacing(), 1.2f);
    EXPECT_TRUE(l->raycastTarget);

    // Two fields are wrong in different ways, an unknown word and a number in place of a word.
    // Both must be reported with their full path, so the first error may not end the reading of
    // the component.
    FromJson(R"({"name": "Bad", "components": [{"type": "Label", "fit": "grow", "align": 3}]})",
             &canvas->object());
    EXPECT_TRUE(
        LogHas("root.components[0].fit: expected one of \"none\", \"width\", \"height\", \"both\", "
               "found \"grow\""));
    EXPECT_TRUE(LogHas("root.components[0].align: expected one of"));
}
}  // namespace
