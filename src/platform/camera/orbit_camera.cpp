/*
 * Builds an orbit pose afresh from the current axis values, rigs and targets: computePose picks
 * the two rigs beside yAxisValue, blends their height, radius and aim, and turns the offset by
 * xAxisValue. It eases nothing over time, so a changed axis or rig shows in full at the next pose.
 * LoadFields sets the starting values.
 */
#include "platform/camera/orbit_camera.h"

#include <algorithm>
#include <stdexcept>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/scene/math.h"

namespace engine {

TALKISLE_COMPONENT(OrbitCamera);

// Hands out the rig itself, not a copy, so a caller's change goes into the next computePose.
OrbitCamera::Rig& OrbitCamera::GetRig(int index) {
    if (index < 0 || index >= int(rigs.size()))
        throw std::out_of_range(
            fmt::format("orbit camera \"{}\" has rigs 0 to 2, not {}", object().name, index));
    return rigs[size_t(index)];
}

// The last fallback lies straight ahead of the object, so a camera without targets keeps its
// facing.
glm::vec3 OrbitCamera::aimPoint(const Rig& rig) const {
    if (rig.lookAt) return rig.lookAt->transform.position();
    if (lookAt) return lookAt->transform.position();
    if (follow) return follow->transform.position();
    return transform().position() + transform().forward();
}

CameraPose OrbitCamera::computePose(float, bool) {
    // The two neighbouring rigs and how far the vertical axis lies from the lower to the upper.
    const float y = std::clamp(yAxisValue, 0.0f, 1.0f);
    // At 0.75 the pair is middle and top with s = 0.5: the default rigs give height 3.5 and radius
    // 2.375. At exactly 0.5 s is 0 and the middle rig shows unmixed.
    const Rig& lower = y >= 0.5f ? rigs[kMiddleRig] : rigs[kBottomRig];
    const Rig& upper = y >= 0.5f ? rigs[kTopRig] : rigs[kMiddleRig];
    const float s = y >= 0.5f ? (y - 0.5f) * 2.0f : y * 2.0f;

    CameraPose p;
    p.fieldOfView = fieldOfView;
    if (follow) {
        const float height = lower.height + (upper.height - lower.height) * s;
        const float radius = lower.radius + (upper.radius - lower.radius) * s;
        const glm::quat heading = math::Yaw(bindingYaw(binding) + xAxisValue);
        // The negative z puts the camera behind the heading; the yaw leaves the height as it is.
        p.position = follow->transform.position() + heading * glm::vec3(0.0f, height, -radius);
    } else {
        p.position = transform().position();
    }
    p.aim = math::Lerp(aimPoint(lower), aimPoint(upper), s);
    if (alsoFrame) p.aim = math::Lerp(p.aim, alsoFrame->transform.position(), alsoFrameShare);
    // Added after both blends, so alsoFrameShare does not shrink the offset.
    p.aim += lookAtOffset;
    p.rotation = aimAt(p.position, p.aim, transform().rotation());
    return p;
}

void OrbitCamera::LoadFields(Fields& f) {
    VirtualCamera::LoadFields(f);
    f.read("xAxis", xAxisValue);
    f.read("yAxis", yAxisValue);
    readBinding(f, "binding", binding);
    f.readRef("alsoFrame", alsoFrame);
    f.read("alsoFrameShare", alsoFrameShare);
    // The negated test also catches NaN, which fails both comparisons.
    if (!(alsoFrameShare >= 0.0f && alsoFrameShare <= 1.0f)) {
        f.error("alsoFrameShare",
                fmt::format("must lie between 0 and 1, found {}", alsoFrameShare));
        alsoFrameShare = 0.5f;
    }
    const nlohmann::json* list = f.raw("rigs");
    if (!list) return;
    if (!list->is_array() || list->size() != rigs.size()) {
        f.error("rigs",
                fmt::format("expected three rigs [{{\"height\": h, \"radius\": r}}, ...], found {}",
                            list->dump()));
        return;
    }
    for (size_t i = 0; i < rigs.size(); ++i) {
        const nlohmann::json& r = (*list)[i];
        // A key left out keeps that rig's default, so a template may change a single number.
        const auto number = [&](const char* key, float& out) {
            if (!r.is_object() || !r.contains(key)) return;
            if (r[key].is_number())
                out = r[key].get<float>();
            else
                f.error("rigs", fmt::format("rig {}: \"{}\" must be a number, found {}", i, key,
                                            r[key].dump()));
        };
        number("height", rigs[i].height);
        number("radius", rigs[i].radius);
    }
}

}  // namespace engine
