/*
 * Looks the rectangle up through the scene object on every call, and loads only the colour and the
 * raycast flag, so templates cannot set the tint.
 */
#include "platform/ui/graphic.h"

#include "platform/assets/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return object().GetComponent<RectTransform>();
}

void Graphic::LoadFields(Fields& f) {
    ReadColor(f, "color", color);
    f.read("raycastTarget", raycastTarget);
}

}  // namespace engine
