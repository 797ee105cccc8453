/*
 * Looks sprite keys up in one constant table by scanning it from the front. The key list is
 * derived from that same table at compile time, so a new row shows up in both lookups and
 * SpriteKeys.
 */
#include "platform/render/sprites.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// Ids match the branches of the UI fragment shader's sprite().
constexpr std::array<std::pair<std::string_view, int>, 17> kSprites = {{
    {"circle", 0},
    {"ring", 1},
    {"star", 2},
    {"heart", 3},
    {"smile", 4},
    {"face", 4},
    {"sad", 5},
    {"arrow", 6},
    {"arrow_right", 6},
    {"arrow_up", 7},
    {"arrow_left", 8},
    {"arrow_down", 9},
    {"check", 10},
    {"cross", 11},
    {"play", 12},
    {"bubble", 13},
    {"glow", 14},
}};
// Static storage, so the span handed out by SpriteKeys stays valid.
constexpr auto kKeys = [] {
    std::array<std::string_view, kSprites.size()> keys{};
    for (size_t i = 0; i < kSprites.size(); ++i) keys[i] = kSprites[i].first;
    return keys;
}();
}  // namespace

// Matching is exact, case included; SpriteIdForKey normalises its key before calling here.
std::optional<int> SpriteId(std::string_view key) {
    for (const auto& [name, id] : kSprites)
        if (name == key) return id;
    return std::nullopt;
}

std::span<const std::string_view> SpriteKeys() {
    return kKeys;
}

}  // namespace engine
