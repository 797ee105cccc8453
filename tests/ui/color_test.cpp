// HTML colour parsing and the template colour reader.
#include "platform/ui/color.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
// Rows with ok false leave bytes empty; the test doesn't read it for them and compares with its
// own starting colour instead.
struct ColorCase {
    const char* text;
    bool ok;
    Color::RGBA8 bytes;
};

class ColorParse : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorParse, Parses) {
    const ColorCase& c = GetParam();
    // Four different values, so a parser that writes even one channel before giving up on bad text
    // shows in the comparison below.
    Color out = Color::Bytes(1, 2, 3, 4);
    EXPECT_EQ(ParseHtmlColor(c.text, out), c.ok) << c.text;
    if (c.ok)
        EXPECT_EQ(out.bytes(), c.bytes) << c.text;
    else
        EXPECT_EQ(out.bytes(), (Color::RGBA8{1, 2, 3, 4}))
            << c.text << " must leave the colour alone";
}

// Short forms repeat each digit: in "#F0A8", F becomes FF (255), 0 stays 0, A becomes AA (170) and
// 8 becomes 88 (136). Without alpha digits the alpha is 255. The refused rows cover five and seven
// digits, a missing "#", a digit that isn't hex, a trailing space and an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorParse,
    ::testing::Values(
        ColorCase{"#E8411D", true, {232, 65, 29, 255}},
        ColorCase{"#e8411d", true, {232, 65, 29, 255}},
        ColorCase{"#FFFFFF", true, {255, 255, 255, 255}},
        ColorCase{"#333333", true, {51, 51, 51, 255}}, ColorCase{"#F0A", true, {255, 0, 170, 255}},
        ColorCase{"#F0A8", true, {255, 0, 170, 136}}, ColorCase{"#00000080", true, {0, 0, 0, 128}},
        ColorCase{"white", true, {255, 255, 255, 255}}, ColorCase{"Red", true, {255, 0, 0, 255}},
        ColorCase{"grey", true, {128, 128, 128, 255}}, ColorCase{"clear", true, {0, 0, 0, 0}},
        ColorCase{"", false, {}}, ColorCase{"#", false, {}}, ColorCase{"E8411D", false, {}},
        ColorCase{"#E8411", false, {}}, ColorCase{"#E8411D0", false, {}},
        ColorCase{"#GG0000", false, {}}, ColorCase{"#E8411D ", false, {}},
        ColorCase{"chartreuse", false, {}}));

TEST(ColorBytes, RoundTripAndClamp) {
    EXPECT_EQ(Color::Bytes(232, 65, 29).bytes(), (Color::RGBA8{232, 65, 29, 255}));
    // 0.5 * 255 is 127.5, which rounds up to 128; cutting off the fraction would give 127.
    EXPECT_EQ(Color(0, 0, 0, 0.5f).bytes().a, 128);
    // Channels outside 0..1 are clamped when turned into bytes: 2.0 gives 255 and -1.0 gives 0.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).bytes(), (Color::RGBA8{255, 0, 128, 255}));
    EXPECT_EQ(Color::Bytes(232, 65, 29).html(), "#E8411DFF");
}

class ColorFields : public UiFixture {};

// Unlike the clamping above, a template channel of 300 is refused, and the image keeps its white
// default. The log path counts children from zero, so D is children[3] and E is children[4]. C has
// three channels and gets full alpha.
TEST_F(ColorFields, ReadsTextArraysAndReportsBadValues) {
    SceneObject* root = FromJson(R"({"name": "Root", "children": [
        {"name": "A", "rect": {}, "components": [{"type": "Image", "color": "#E8411D"}]},
        {"name": "B", "rect": {}, "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]},
        {"name": "C", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0]}]},
        {"name": "D", "rect": {}, "components": [{"type": "Image", "color": "#nothex"}]},
        {"name": "E", "rect": {}, "components": [{"type": "Image", "color": [0, 300, 0]}]}
    ]})");
    auto colorOf = [&](const char* n) {
        return root->FindChild(n)->GetComponent<Image>()->color.bytes();
    };
    EXPECT_EQ(colorOf("A"), (Color::RGBA8{232, 65, 29, 255}));
    EXPECT_EQ(colorOf("B"), (Color::RGBA8{0, 0, 0, 128}));
    EXPECT_EQ(colorOf("C"), (Color::RGBA8{255, 128, 0, 255}));
    EXPECT_EQ(colorOf("D"), (Color::RGBA8{255, 255, 255, 255}));  // the default stays
    EXPECT_EQ(colorOf("E"), (Color::RGBA8{255, 255, 255, 255}));
    EXPECT_TRUE(
        LogHas("test.json: root.children[3].components[0].color: not a colour: \"#nothex\""));
    EXPECT_TRUE(LogHas("test.json: root.children[4].components[0].color: channels run 0..1"));
}
}  // namespace
