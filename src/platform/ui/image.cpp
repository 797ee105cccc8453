/*
 * Works out the corner radius an image is drawn with and loads its shape, sprite and material from
 * a template. The material may be a bare name or an object with a name and float parameters.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/ui/ui_fields.h"

namespace engine {

TALKISLE_COMPONENT(Image);

float Image::CornerRadius(float width, float height) const {
    // Kept at zero or more so that a rectangle with a negative side still gives the clamp below a
    // valid range.
    const float half = std::max(0.0f, std::min(width, height) * 0.5f);
    switch (shape) {
        case Shape::Rect:
            return 0.0f;
        case Shape::Circle:
            return half;
        default:
            // A 200 by 60 rectangle with radius 50 gets 30, where the two corners on a short side
            // meet.
            return std::clamp(radius, 0.0f, half);
    }
}

void Image::LoadFields(Fields& f) {
    Graphic::LoadFields(f);
    f.read("radius", radius);
    // A radius alone implies a rounded shape; a template that also names a shape keeps the shape
    // it names.
    if (f.has("radius") && !f.has("shape")) shape = Shape::Rounded;
    ReadEnum(f, "shape", shape,
             {{"rect", Shape::Rect}, {"rounded", Shape::Rounded}, {"circle", Shape::Circle}});
    f.read("sprite", sprite);
    // "material": "ScreenWipe"  or  {"name": "ScreenWipe", "floats": {"Radius": 1}}
    if (const nlohmann::json* m = f.raw("material")) {
        if (m->is_string()) {
            material_.name = m->get<std::string>();
        } else if (m->is_object()) {
            if (auto it = m->find("name"); it != m->end() && it->is_string())
                material_.name = it->get<std::string>();
            if (auto it = m->find("floats"); it != m->end()) {
                if (!it->is_object()) {
                    f.error("material", "\"floats\" must be an object of name: number");
                } else {
                    // Parameters are set with tracing off, so loading writes no trace events. A
                    // value that is not a number is reported and skipped, and the rest still
                    // apply.
                    for (const auto& [k, v] : it->items()) {
                        if (v.is_number())
                            material_.SetFloat(k, v.get<float>(), false);
                        else
                            f.error("material",
                                    fmt::format("float \"{}\" must be a number, found {}", k,
                                                v.dump()));
                    }
                }
            }
        } else {
            f.error("material", fmt::format("expected a name or an object, found {}", m->dump()));
        }
    }
}

}  // namespace engine
