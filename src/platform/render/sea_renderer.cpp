/*
 * Registers a sea with RenderWorld while it is enabled and loads its settings from template
 * fields, reporting and correcting values the drawing cannot use.
 */
#include "platform/render/sea_renderer.h"

#include <algorithm>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/render/color.h"
#include "platform/render/render_world.h"

namespace engine {

TALKISLE_COMPONENT(SeaRenderer);

SeaRenderer::~SeaRenderer() {
    // Also done here so that no pointer to a freed sea stays in the list; after a disable it finds
    // nothing to remove.
    RenderWorld::Remove(this);
}
void SeaRenderer::StepEnable() {
    RenderWorld::Add(this);
}
void SeaRenderer::StepDisable() {
    RenderWorld::Remove(this);
}

void SeaRenderer::LoadFields(Fields& fields) {
    fields.read("size", size);
    fields.read("cells", cells);
    ReadColor(fields, "deepColor", deepColor);
    ReadColor(fields, "shallowColor", shallowColor);
    ReadColor(fields, "foamColor", foamColor);
    fields.read("waveHeight", waveHeight);
    fields.read("waveLength", waveLength);
    fields.read("waveSpeed", waveSpeed);
    fields.read("foam", foam);
    fields.read("flat", flat);
    // Reported first, so the message shows the value found; then 0 becomes 1 and 300 becomes 250.
    if (cells < 1 || cells > 250) {
        fields.error("cells", "expected 1 to 250 cells, found " + std::to_string(cells));
        cells = std::clamp(cells, 1, 250);
    }
    // The wave shaders divide by the wave length, so zero must not reach them.
    if (waveLength <= 0.0f) {
        fields.error("waveLength", "expected a length above 0");
        waveLength = 5.0f;
    }
}

}  // namespace engine
