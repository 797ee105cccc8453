/*
 * Lists a renderer in RenderWorld while it is enabled, reads its look from template fields and
 * computes the matrix that places its unit mesh.
 */
#include "platform/render/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/render/color.h"
#include "platform/render/render_world.h"
#include "platform/scene/scene_object.h"

namespace engine {

TALKISLE_COMPONENT(MeshRenderer);

// Covers a component destroyed while still enabled, whose pointer would otherwise stay listed.
MeshRenderer::~MeshRenderer() {
    RenderWorld::Remove(this);
}
void MeshRenderer::StepEnable() {
    RenderWorld::Add(this);
}
void MeshRenderer::StepDisable() {
    RenderWorld::Remove(this);
}

// An empty or unknown name keeps the shape or paint already set; an unknown one is also reported.
void MeshRenderer::LoadFields(Fields& fields) {
    std::string name;
    fields.read("primitive", name);
    if (!name.empty()) {
        if (auto p = ParsePrimitive(name))
            primitive = *p;
        else
            fields.error("primitive", "unknown shape \"" + name +
                                          "\" (box, sphere, cylinder, capsule, cone, plane)");
    }
    ReadColor(fields, "color", color);
    fields.read("size", size);
    fields.read("offset", offset);
    fields.read("castShadow", castShadow);
    std::string paintName;
    fields.read("paint", paintName);
    if (!paintName.empty()) {
        if (auto p = ParsePaint(paintName))
            paint = *p;
        else
            fields.error("paint", "unknown paint \"" + paintName + "\" (grass, sand, none)");
    }
}

glm::mat4 MeshRenderer::shapeToWorld() const {
    // A vertex is scaled first and then offset, so size does not multiply the offset: with size.y
    // = 2 and offset.y = 1, the top at 0.5 goes to 1, then to 2.
    glm::mat4 m = glm::translate(transform().localToWorld(), offset);
    return glm::scale(m, size);
}

}  // namespace engine
