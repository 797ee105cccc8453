// Colours of renderer settings, read with the UI's HTML colour parsing ("#E8411D", names, or
// arrays of 3 or 4 numbers 0..1) into the vectors the renderer works with.
#pragma once

#include <glm/vec4.hpp>

namespace engine {

class Fields;
struct Color;

glm::vec4 ToVec4(const Color& c);
// A missing key leaves `out` alone; a bad value is one log line naming file and field.
void ReadColor(Fields& fields, const char* key, glm::vec4& out);

}  // namespace engine
