// The low-poly shapes the renderer draws, and their names in templates.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Primitive { Box, Sphere, Cylinder, Capsule, Cone, Plane, Count };

// "box", "sphere", "cylinder", "capsule", "cone", "plane" (any letter case).
std::optional<Primitive> ParsePrimitive(std::string_view name);
const char* PrimitiveName(Primitive p);

}  // namespace engine
