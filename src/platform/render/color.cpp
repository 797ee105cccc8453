/*
 * Passes renderer colours through the UI's colour reader, seeding it with the current value as the
 * default.
 */
#include "platform/render/color.h"

#include "platform/ui/color.h"

namespace engine {

glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

void ReadColor(Fields& fields, const char* key, glm::vec4& out) {
    Color c{out.r, out.g, out.b, out.a};
    ReadColor(fields, key, c);
    out = ToVec4(c);
}

}  // namespace engine
