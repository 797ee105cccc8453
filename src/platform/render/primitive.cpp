/*
 * Turns shape names into Primitive values and back through one table indexed by the enum value.
 */
#include "platform/render/primitive.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {
// Entries must stand in enum order, because ParsePrimitive casts the index straight to a
// Primitive: "cone" at index 4 is Primitive::Cone.
constexpr std::array<const char*, static_cast<size_t>(Primitive::Count)> kNames = {
    "box", "sphere", "cylinder", "capsule", "cone", "plane"};
}

std::optional<Primitive> ParsePrimitive(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t i = 0; i < kNames.size(); ++i)
        if (lower == kNames[i]) return static_cast<Primitive>(i);
    return std::nullopt;
}

const char* PrimitiveName(Primitive p) {
    size_t i = static_cast<size_t>(p);
    return i < kNames.size() ? kNames[i] : "?";
}

}  // namespace engine
