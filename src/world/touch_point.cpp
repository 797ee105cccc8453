/*
 * Places copies of the marker's template in the scene; each copy's object is destroyed on contact
 * with a "Player" object or once the sequence begun on its first frame has waited out its life.
 */
#include "world/touch_point.h"

#include "platform/assets/component_registry.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "world/template_copy.h"

TALKISLE_COMPONENT(TouchPoint);

TouchPoint* TouchPoint::OnCreate(const glm::vec3& pos) {
    TouchPoint* marker = CopyTemplateWith<TouchPoint>("TouchPoint", "TouchPoint");
    // A null copy is handed back as it is, so callers must check the result.
    if (marker) marker->transform().setPosition(pos);
    return marker;
}

void TouchPoint::StepFirstFrame() {
    StartSequence(OnLive());
}

void TouchPoint::StepContact(engine::Collider& other) {
    if (other.object().tag == "Player") engine::Destroy(&object());
}

engine::Sequence TouchPoint::OnLive() {
    co_await engine::Wait(kLifeSeconds);
    engine::Destroy(&object());
}
