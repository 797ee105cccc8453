// The UI as quads: images as rounded rectangles, sprites and the wipe; labels as glyphs placed
// on their layout and backed by the atlas; the atlas growing, and starting over when it is full.
#include "platform/render/ui_painter.h"

#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "platform/render/sprites.h"
#include "platform/render/ui_quads.h"
#include "platform/ui/label.h"
#include "test_support/log_lines.h"

using namespace engine;

namespace {

// These numbers must match what the painter writes into shape.x of its vertices, since paint()
// casts that value back to a kind.
enum Kind { kRounded = 0, kGlyph = 1, kSprite = 2, kWipe = 3 };

// One painted quad, rebuilt from its four vertices. What shape.w and extra mean depends on the
// kind: shape.w is a corner radius for rounded quads and a sprite id for sprites, and extra
// carries the wipe's radius and centre.
struct Quad {
    int kind;
    Rect rect;
    glm::vec4 color, shape, extra;
    glm::vec2 uv0, uv1;
};

class UiPainting : public UiFixture {
  protected:
    // Reads the vertices in fours. The first and third are opposite corners and give the rectangle
    // and its uv range; colour, shape and extra are taken from the first alone. The results are
    // copies, so they outlive the next paint, which clears the shared quads.
    std::vector<Quad> paint(UiPainter& painter) {
        quads.Clear(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        painter.Paint(quads);
        std::vector<Quad> out;
        const auto& v = quads.vertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4)
            out.push_back({static_cast<int>(v[i].shape.x),
                           Rect::MinMax(v[i].position, v[i + 2].position), v[i].color, v[i].shape,
                           v[i].extra, v[i].uv, v[i + 2].uv});
        return out;
    }

    // Coverage summed over the atlas area a glyph quad samples.
    static int inked(const GlyphAtlas& atlas, const Quad& q) {
        const int s = atlas.size();
        int x0 = static_cast<int>(q.uv0.x * s), x1 = static_cast<int>(q.uv1.x * s);
        // The v coordinate runs against screen y, so uv1 holds the smaller v. Taking y0 from uv0
        // instead would leave the loop empty and the sum at 0.
        int y0 = static_cast<int>(q.uv1.y * s), y1 = static_cast<int>(q.uv0.y * s);
        int sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += atlas.pixels()[static_cast<size_t>(y) * s + x];
        return sum;
    }

    // One line of text of `size` on a canvas, laid out.
    Label* textLine(float size, const std::string& text) {
        Canvas* canvas = MakeCanvas();
        RectTransform* rt = MakeRect(&canvas->object(), "Text", {0, 0}, {1000, 200});
        auto* label = rt->object().AddComponent<Label>();
        label->setFontSize(size);
        label->setText(text);
        Frame();
        return label;
    }

    static std::vector<Quad> glyphs(const std::vector<Quad>& all) {
        std::vector<Quad> g;
        for (const Quad& q : all)
            if (q.kind == kGlyph) g.push_back(q);
        return g;
    }

    // Kept as a member so that a test can look at the batches after paint() returns. Each paint
    // replaces the contents.
    UiQuads quads;
};

TEST_F(UiPainting, ImagesAndTextInDrawOrder) {
    FromJson(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "rect": {"pos": [0, 0], "size": [400, 200]},
         "components": [{"type": "Image", "color": "#336699", "radius": 24}]},
        {"name": "Dot", "rect": {"pos": [0, 300], "size": [80, 60]},
         "components": [{"type": "Image", "shape": "circle"}]},
        {"name": "Star", "rect": {"pos": [0, -300], "size": [64, 64]},
         "components": [{"type": "Image", "sprite": "UI/Star", "color": "#FFD700"}]},
        {"name": "SceneTransition", "rect": {"size": [1920, 1920]},
         "components": [{"type": "Image", "color": "black", "material": {"name": "ScreenWipe",
            "floats": {"Radius": 0.3, "Center_X": 0.2, "Center_Y": 0.7}}}]},
        {"name": "Text", "rect": {"pos": [0, 600], "size": [600, 100]},
         "components": [{"type": "Label", "text": "Hi", "size": 44, "color": "#FF0000"}]}]})");
    Frame();
    UiPainter painter;
    std::vector<Quad> q = paint(painter);
    // One quad for each of the four images and one for each letter of "Hi".
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0].kind, kRounded);
    EXPECT_FLOAT_EQ(q[0].shape.w, 24.0f) << "corner radius in pixels at scale 1";
    // The panel is centred on a 1080 x 1920 screen: 540 - 200 = 340 and 960 - 100 = 860.
    EXPECT_EQ(q[0].rect, Rect(340, 860, 400, 200));
    EXPECT_EQ(q[1].kind, kRounded);
    EXPECT_FLOAT_EQ(q[1].shape.w, 30.0f) << "a circle rounds by half the shorter side";
    EXPECT_EQ(q[2].kind, kSprite);
    EXPECT_EQ(static_cast<int>(q[2].shape.w), *SpriteId("star"));
    EXPECT_EQ(q[3].kind, kWipe);
    // The material's Radius, Center_X and Center_Y arrive in extra as x, y and z, in that order.
    EXPECT_NEAR(q[3].extra.x, 0.3f, 1e-6f);
    EXPECT_NEAR(q[3].extra.y, 0.2f, 1e-6f);
    EXPECT_NEAR(q[3].extra.z, 0.7f, 1e-6f);
    EXPECT_EQ(q[4].kind, kGlyph);
    EXPECT_EQ(q[5].kind, kGlyph);
    EXPECT_EQ(q[4].color, glm::vec4(1, 0, 0, 1));
    EXPECT_LT(q[4].rect.xMax(), q[5].rect.x + 1.0f) << "'H' then 'i', left to right";
    for (int i : {4, 5}) EXPECT_GT(inked(painter.atlas(), q[i]), 0) << "glyph " << i;
}

TEST_F(UiPainting, GlyphsSitOnTheBaselineAndScaleWithTheScreen) {
    // Sets the screen size before the frame, so that layout sees it, then paints with a fresh
    // painter whose atlas holds no glyph from another size. An empty Quad is returned when nothing
    // was drawn, so a failed count does not turn into a read past the end.
    auto glyphH = [&](int screenW, int screenH) {
        Screen::SetSize(screenW, screenH);
        Frame();
        UiPainter painter;
        auto g = glyphs(paint(painter));
        EXPECT_EQ(g.size(), 1u);
        return g.empty() ? Quad{} : g[0];
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(&canvas->object(), "Text", {0, 0}, {400, 100});
    auto* label = rt->object().AddComponent<Label>();
    label->setFontSize(60);
    label->setText("H");
    Quad big = glyphH(1080, 1920);
    const TextLayout& layout = label->layout();
    ASSERT_EQ(layout.lines.size(), 1u);
    // The rectangle is 100 high around the screen's middle at 960, which puts its top at 1010. The
    // value is copied here because the next glyphH call changes the screen and runs another frame.
    const float baseline = 1010.0f + layout.lines[0].baseline;  // rect top + baseline
    EXPECT_NEAR(big.rect.y, baseline, 1.0f) << "a capital H stands on the baseline";
    // The left edge is 540 - 200 = 340; the slack leaves room for the blank space a font puts
    // beside a letter.
    EXPECT_NEAR(big.rect.x, 340.0f, 8.0f) << "at the left of its rectangle";
    Quad small = glyphH(540, 960);
    EXPECT_NEAR(small.rect.height * 2.0f, big.rect.height, 2.0f)
        << "rasterised at screen pixels, half the size on a half-size screen";
}

// Two images share the unknown key and are painted twice, so it is met four times but logged once.
// Each image still gives a quad, drawn as a plain rounded shape.
TEST_F(UiPainting, UnknownSpriteIsReportedOnceAndDrawsItsShape) {
    FromJson(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "Image", "sprite": "UI/Teapot"}]},
        {"name": "B", "components": [{"type": "Image", "sprite": "UI/Teapot"}]}]})");
    Frame();
    UiPainter painter;
    auto q = paint(painter);
    paint(painter);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].kind, kRounded);
    EXPECT_EQ(CountLines("UI/Teapot"), 1);
}

// Keys are matched after dropping the path, lowering the case and turning spaces into underscores,
// so "Arrow Up" finds arrow_up. An empty last part or an unknown name gives -1.
TEST_F(UiPainting, SpriteKeysAreTheLastPathPart) {
    EXPECT_EQ(SpriteIdForKey("UI/Star"), *SpriteId("star"));
    EXPECT_EQ(SpriteIdForKey("Arrow Up"), *SpriteId("arrow_up"));
    EXPECT_EQ(SpriteIdForKey("heart"), *SpriteId("heart"));
    EXPECT_EQ(SpriteIdForKey("UI/"), -1);
    EXPECT_EQ(SpriteIdForKey("UI/Teapot"), -1);
}

TEST_F(UiPainting, ScrollViewContentIsClippedToItsViewport) {
    FromJson(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Scroll View", "rect": {"size": [600, 400]},
         "components": [{"type": "Image", "color": "#DDDDDD"},
                        {"type": "ScrollView", "content": "@Canvas/Scroll View/Viewport/Content",
                         "viewport": "@Canvas/Scroll View/Viewport"}],
         "children": [{"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
           "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1000]},
             "children": [{"name": "Line", "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [500, 100]},
                           "components": [{"type": "Label", "text": "Hi", "size": 44}]}]}]}]},
        {"name": "Badge", "rect": {"pos": [0, 600], "size": [80, 80]},
         "components": [{"type": "Image", "shape": "circle"}]}]})");
    Frame();
    UiPainter painter;
    auto q = paint(painter);
    ASSERT_EQ(q.size(), 4u) << "panel, two glyphs, badge";
    const auto& b = quads.batches();
    // A batch ends where the clip changes: unclipped panel, clipped text, unclipped badge. The
    // badge shows that the clip is lifted again after the scroll view's children.
    ASSERT_EQ(b.size(), 3u);
    EXPECT_FALSE(b[0].clipped) << "the scroll view's own image";
    EXPECT_TRUE(b[1].clipped) << "the text inside the viewport";
    // The viewport stretches over its parent, so the clip is the scroll view's own 600 x 400
    // around the middle: 540 - 300 = 240 and 960 - 200 = 760.
    EXPECT_EQ(b[1].clip, Rect(240, 760, 600, 400));
    // Two glyph quads, each two triangles of three indices.
    EXPECT_EQ(b[1].indexCount, 12u);
    EXPECT_FALSE(b[2].clipped) << "the badge after it";
}

TEST_F(UiPainting, FullAtlasStartsOverAndTheFrameIsRepainted) {
    Label* label = textLine(44, "abcdefghij");
    UiPainter painter(128);  // room for about a dozen glyphs of this size
    paint(painter);
    EXPECT_EQ(painter.atlas().generation(), 0u);
    // None of these letters occurs in the first text, so ten new glyphs need room in an atlas that
    // still holds the old ten.
    label->setText("KLMNOPQRST");
    Frame();
    auto g = glyphs(paint(painter));
    EXPECT_EQ(painter.atlas().generation(), 1u) << "the second text did not fit beside the first";
    ASSERT_EQ(g.size(), 10u);
    // Starting over wipes areas that quads from earlier in the same frame may point to. Ink under
    // each glyph shows that the frame was painted again against the new contents.
    for (const Quad& q : g) EXPECT_GT(inked(painter.atlas(), q), 0) << "every glyph is backed";

    // Too many letters even for an empty atlas of this size, so starting over cannot help. Those
    // that do not fit are left out and logged, rather than drawn from areas that belong to other
    // glyphs.
    label->setText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    Frame();
    g = glyphs(paint(painter));
    EXPECT_LT(g.size(), 52u) << "more than the whole atlas holds";
    for (const Quad& q : g) EXPECT_GT(inked(painter.atlas(), q), 0) << "no stale glyphs";
    EXPECT_TRUE(LogHas("glyph atlas"));
}

TEST_F(UiPainting, AFullAtlasGrowsAndItsGlyphsKeepTheirPixels) {
    Label* label = textLine(80, "abcdefghij");
    // The atlas starts at 256 and may grow to 512.
    UiPainter painter(512, 256);
    paint(painter);
    EXPECT_EQ(painter.atlas().size(), 256);
    // Capitals come first, so a to j, placed by the first paint, sit at indices 26 to 35 here.
    // They test that old glyphs survive the growth.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    label->setText(alphabet);
    Frame();
    const auto grown = glyphs(paint(painter));
    EXPECT_EQ(painter.atlas().size(), 512) << "52 glyphs of this size need more than 256x256";
    // Growing keeps the texels but changes the uvs: texel 100 is at 100 / 256 = 0.39 before and
    // 100 / 512 = 0.195 after. A uv from the smaller atlas would sample the wrong place.
    EXPECT_EQ(painter.atlas().generation(), 0u) << "grown, not started over";

    UiPainter roomy(1024, 1024);  // never grows: what each glyph should sample
    const auto expected = glyphs(paint(roomy));
    ASSERT_EQ(grown.size(), alphabet.size());
    ASSERT_EQ(expected.size(), alphabet.size());
    // The two atlases may place a letter differently, so the summed coverage is compared, not the
    // uvs. The size checks above make it valid to index both lists and the alphabet together.
    for (size_t i = 0; i < grown.size(); ++i)
        EXPECT_EQ(inked(painter.atlas(), grown[i]), inked(roomy.atlas(), expected[i]))
            << alphabet[i] << " (placed before the atlas grew: " << (i >= 26) << ")";
}

}  // namespace
