// The page backend's pure rules, checked under node by the wasm unit suites (the desktop build
// has no page): the pixel ratio the canvas is drawn at, which GPUs are CPU rasterisers, which
// key names are typed characters, and the safe area in canvas pixels.
#ifdef __EMSCRIPTEN__
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/web/page.h"

namespace {

using namespace engine;

// Feeds small tables of literal inputs to four pure functions, so no canvas or browser event is
// needed. The tests share no state and can run in any order. Unusable numbers sit in both numeric
// tables and have fixed results: a bad ratio becomes 1 and a bad inset becomes 0.
TEST(PageRules, TheCanvasRatioIsTheDevicesCappedAtThreeAndOneOnASoftwareRasteriser) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double device;
        bool software;
        double drawn;
    } cases[] = {
        {1.0, false, 1.0}, {2.625, false, 2.625}, {3.0, false, 3.0}, {4.0, false, 3.0},
        {3.0, true, 1.0},  {0.75, true, 0.75},    {0.0, false, 1.0}, {-2.0, false, 1.0},
        {nan, false, 1.0}, {inf, false, 1.0},
    };
    // Software drawing caps the ratio at 1 but does not raise it: 3.0 becomes 1.0, while 0.75
    // stays 0.75. Zero, negative, NaN and infinite ratios give 1.0, not the cap of 3.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(page::PixelRatio(c.device, c.software), c.drawn)
            << c.device << (c.software ? " software" : "");
}

TEST(PageRules, CpuRasterisersAreToldByTheirRendererName) {
    for (std::string_view soft :
         {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
          "driver)",
          "llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa softpipe"})
        EXPECT_TRUE(page::IsSoftwareRasteriser(soft)) << soft;
    // The empty name at the end counts as a GPU.
    for (std::string_view gpu : {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0)",
                                 "Apple GPU", "Adreno (TM) 650", "Mali-G78", ""})
        EXPECT_FALSE(page::IsSoftwareRasteriser(gpu)) << gpu;
}

TEST(PageRules, OnlyAKeyNamingOneCharacterIsTyped) {
    for (std::string_view typed : {"a", "Z", " ", "é", "€", "\xF0\x9F\x98\x80"})
        EXPECT_TRUE(page::IsOneCharacter(typed)) << typed;
    // Byte length cannot decide this: the four-byte UTF-8 sequence above passes, while a tab, a
    // lone lead byte and a lone continuation byte, each one byte long, do not.
    for (std::string_view named : {"Shift", "ArrowLeft", "Enter", "", "ab", "\t", "\xC3", "\x80"})
        EXPECT_FALSE(page::IsOneCharacter(named)) << named;
}

TEST(PageRules, TheSafeAreaIsInCanvasPixelsAndNeverNegative) {
    const double notch[4] = {0.0, 0.0, 47.0, 34.0};
    EXPECT_EQ(page::InsetsInPixels(notch, 3.0), (ScreenInsets{0.0f, 0.0f, 141.0f, 102.0f}));
    EXPECT_EQ(page::InsetsInPixels(notch, 1.0), (ScreenInsets{0.0f, 0.0f, 47.0f, 34.0f}));
    // Bad entries become 0 one by one and the good one is still scaled: 10.5 * 2 = 21.
    const double odd[4] = {-5.0, std::numeric_limits<double>::quiet_NaN(), 10.5,
                           std::numeric_limits<double>::infinity()};
    EXPECT_EQ(page::InsetsInPixels(odd, 2.0), (ScreenInsets{0.0f, 0.0f, 21.0f, 0.0f}));
}

}  // namespace
#endif
