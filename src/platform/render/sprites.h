// The built-in sprites: shapes drawn by the UI shader from signed distances, named by a key
// in an Image's "sprite" setting. Keys: circle, ring, star, heart, smile (also face), sad,
// arrow (also arrow_right), arrow_up, arrow_left, arrow_down, check, cross, play, bubble, glow.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace engine {

// The shader's id for a sprite key, or none for an unknown key.
std::optional<int> SpriteId(std::string_view key);
// Every key, for tools and tests.
std::span<const std::string_view> SpriteKeys();

}  // namespace engine
