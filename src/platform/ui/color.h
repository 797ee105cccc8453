// Colours: RGBA with float channels 0..1, parsed from HTML text ("#E8411D", "#RGB",
// "#RRGGBBAA", "#RGBA" and a few names such as "white" or "clear"), and read from templates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Fields;

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From bytes 0..255.
    static constexpr Color Bytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    struct RGBA8 {
        uint8_t r, g, b, a;
        bool operator==(const RGBA8&) const = default;
    };
    // Channels as bytes, rounded to the nearest and clamped to 0..255.
    RGBA8 bytes() const;
    // "#RRGGBBAA".
    std::string html() const;

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Parses an HTML colour: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case)
// or a name (red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, magenta,
// white, silver, grey, gray, black, orange, brown, maroon, green, olive, navy, teal, aqua,
// clear). On failure returns false and leaves `out` untouched.
bool ParseHtmlColor(std::string_view text, Color& out);

// Reads a colour field of a template: an HTML text as above, or an array of 3 or 4 numbers
// 0..1. A missing key leaves `out` alone; a bad value is one log line naming file and field.
void ReadColor(Fields& fields, const char* key, Color& out);

}  // namespace engine
