/*
 * Wraps the page's C-linkage functions in C++ types, turning int flags into bool and filled
 * buffers into strings, insets and vectors. The ratio, renderer-name, key and inset rules call
 * none of those imports, so they run without a page. SafeAreaInsets joins the two halves: it
 * fetches CSS values, then hands them to InsetsInPixels.
 */
#include "platform/web/page.h"

#include <algorithm>
#include <cmath>

// In page_library.js.
extern "C" {
int talkisle_page_bind_canvas();
void talkisle_page_unmasked_renderer(char* out, int size);
void talkisle_page_safe_area(double* out);
void talkisle_page_viewport(double* out);
void talkisle_page_block_gestures();
int talkisle_page_hidden();
int talkisle_page_can_vibrate();
void talkisle_page_vibrate(uint32_t milliseconds);
void talkisle_page_persist();
int talkisle_page_in_browser();
}

namespace engine::page {

double PixelRatio(double deviceRatio, bool software) {
    // The negated test also catches NaN, which falls back to 1 like zero and negatives. A ratio of
    // 3.5 becomes 3 on a GPU and 1 on a software rasteriser; 0.8 stays 0.8 on both.
    if (!(deviceRatio > 0.0) || !std::isfinite(deviceRatio)) deviceRatio = 1.0;
    return std::min(deviceRatio, software ? kSoftwareRatio : kMaxRatio);
}

bool IsSoftwareRasteriser(std::string_view renderer) {
    for (std::string_view soft : {"SwiftShader", "llvmpipe", "softpipe"})
        if (renderer.find(soft) != std::string_view::npos) return true;
    return false;
}

bool IsOneCharacter(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    // The UTF-8 lead byte gives the expected length: "é" is C3 A9, so 2 matches its size, while
    // "Shift" gives 1 against 5. A stray continuation byte gives 0, which no non-empty key
    // matches.
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    if (length != key.size()) return false;
    // Control characters are keys, not text.
    return length > 1 || lead >= 0x20;
}

bool BindCanvas() {
    return talkisle_page_bind_canvas() != 0;
}

std::string UnmaskedRenderer() {
    // Zero-filled, so if nothing is written the fallback name is returned.
    char name[256] = {};
    talkisle_page_unmasked_renderer(name, sizeof name);
    return name[0] ? name : "an unnamed GPU";
}

ScreenInsets SafeAreaInsets(double ratio) {
    double css[4] = {0.0, 0.0, 0.0, 0.0};
    talkisle_page_safe_area(css);
    return InsetsInPixels(css, ratio);
}

ScreenInsets InsetsInPixels(const double css[4], double ratio) {
    const auto pixels = [ratio](double v) {
        // 47 CSS pixels at ratio 3 become 141.
        const double p = v * ratio;
        return static_cast<float>(p > 0.0 && std::isfinite(p) ? p : 0.0);
    };
    return {pixels(css[0]), pixels(css[1]), pixels(css[2]), pixels(css[3])};
}

glm::dvec2 ViewportSize() {
    double size[2] = {1.0, 1.0};
    talkisle_page_viewport(size);
    return {size[0], size[1]};
}

void BlockPageGestures() {
    talkisle_page_block_gestures();
}
bool Hidden() {
    return talkisle_page_hidden() != 0;
}
bool CanVibrate() {
    return talkisle_page_can_vibrate() != 0;
}
void Vibrate(uint32_t milliseconds) {
    talkisle_page_vibrate(milliseconds);
}
void PersistStorage() {
    talkisle_page_persist();
}
bool InBrowser() {
    return talkisle_page_in_browser() != 0;
}

}  // namespace engine::page
