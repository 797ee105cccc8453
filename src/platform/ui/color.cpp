/*
 * Converts colours between float channels, bytes and text, and reads them from template fields.
 * ReadColor hands strings to ParseHtmlColor and checks arrays itself. Both gather the whole value
 * in locals and assign the result last, so a bad value never leaves a half-written colour.
 */
#include "platform/ui/color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/assets/fields.h"

namespace engine {

namespace {
// Gives -1 for a character that is not a hex digit, which ParseHtmlColor takes as failure.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The packed value holds red in the top byte and alpha in the lowest: orange, 0xFFA500FF, is 255,
// 165, 0, 255.
struct Named {
    const char* name;
    uint32_t rgba;
};
constexpr Named kNames[] = {
    {"red", 0xFF0000FF},      {"cyan", 0x00FFFFFF},      {"blue", 0x0000FFFF},
    {"darkblue", 0x0000A0FF}, {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},
    {"yellow", 0xFFFF00FF},   {"lime", 0x00FF00FF},      {"fuchsia", 0xFF00FFFF},
    {"magenta", 0xFF00FFFF},  {"white", 0xFFFFFFFF},     {"silver", 0xC0C0C0FF},
    {"grey", 0x808080FF},     {"gray", 0x808080FF},      {"black", 0x000000FF},
    {"orange", 0xFFA500FF},   {"brown", 0xA52A2AFF},     {"maroon", 0x800000FF},
    {"green", 0x008000FF},    {"olive", 0x808000FF},     {"navy", 0x000080FF},
    {"teal", 0x008080FF},     {"aqua", 0x00FFFFFF},      {"clear", 0x00000000},
};

Color fromPacked(uint32_t v) {
    // Each cast keeps only the low 8 bits, so the shifts need no masks.
    return Color::Bytes(static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has. The casts matter too: tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

Color::RGBA8 Color::bytes() const {
    auto b = [](float v) {
        // Rounds before clamping: 0.5 becomes 127.5 and then 128, while 1.2 becomes 306 and is
        // held at 255.
        return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
    };
    // The lambda hides the blue channel's name, hence this->b.
    return {b(r), b(g), b(this->b), b(a)};
}

std::string Color::html() const {
    RGBA8 c = bytes();
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

bool ParseHtmlColor(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const Named& n : kNames)
            if (equalsIgnoreCase(text, n.name)) {
                out = fromPacked(n.rgba);
                return true;
            }
        return false;
    }
    std::string_view hex = text.substr(1);
    const size_t n = hex.size();
    // Also keeps the digits array below within its 8 entries.
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int digits[8];
    for (size_t i = 0; i < n; ++i)
        if ((digits[i] = hexDigit(hex[i])) < 0) return false;
    // Alpha starts opaque for the forms that leave it out.
    uint8_t ch[4] = {0, 0, 0, 255};
    if (n <= 4) {
        for (size_t i = 0; i < n; ++i) ch[i] = static_cast<uint8_t>(digits[i] * 17);  // #F → FF
    } else {
        // Two digits make one channel: E8 is 14 * 16 + 8 = 232.
        for (size_t i = 0; i < n / 2; ++i)
            ch[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    out = Color::Bytes(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

void ReadColor(Fields& fields, const char* key, Color& out) {
    const nlohmann::json* v = fields.raw(key);
    if (!v) return;
    if (v->is_string()) {
        if (!ParseHtmlColor(v->get<std::string>(), out))
            fields.error(key,
                         fmt::format("not a colour: {} (use \"#RRGGBB\", \"#RRGGBBAA\" or a name)",
                                     v->dump()));
        return;
    }
    if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        // An array of three numbers keeps this alpha of 1.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_number()) {
                fields.error(key, fmt::format("expected numbers 0..1, found {}", v->dump()));
                return;
            }
            c[i] = (*v)[i].get<float>();
            // Out-of-range channels are reported, not clamped, and the field keeps its earlier
            // value.
            if (c[i] < 0.0f || c[i] > 1.0f) {
                fields.error(key, fmt::format("channels run 0..1, found {}", v->dump()));
                return;
            }
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    fields.error(key, fmt::format("expected a colour text or an array of 3 or 4 numbers, found {}",
                                  v->dump()));
}

}  // namespace engine
