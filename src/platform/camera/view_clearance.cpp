#include "platform/camera/view_clearance.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/character_renderer.h"

namespace engine {

namespace {

// Sight lines across and up the view: enough that a roof over a tenth of it counts.
constexpr int kColumns = 9, kRows = 9;

// True when something solid other than a person lies on `ray` within `reach`.
bool MeetsSolid(const Ray& ray, float reach) {
    const uint32_t mask = ~Physics::LayerMask(Physics::kWalkableLayer);
    float travelled = 0.0f;
    for (int i = 0; i < 8 && travelled < reach; ++i) {
        const RaycastHit hit = Physics::Raycast({ray.GetPoint(travelled), ray.direction},
                                                reach - travelled, mask, false);
        if (!hit) return false;
        if (!hit.collider->object().GetComponentInParent<CharacterRenderer>()) return true;
        travelled += hit.distance + 1e-3f;
    }
    return false;
}

}  // namespace

float SolidShareNearLens(const CameraPose& pose, float aspect, float reach) {
    const float tanHalf = std::tan(glm::radians(pose.fieldOfView) * 0.5f);
    int met = 0;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            // The middle of each cell of the grid, -1..1 across and up the view.
            const float x = (float(col) + 0.5f) / float(kColumns) * 2.0f - 1.0f;
            const float y = (float(row) + 0.5f) / float(kRows) * 2.0f - 1.0f;
            const glm::vec3 eye(x * tanHalf * aspect, y * tanHalf, 1.0f);
            if (MeetsSolid(Ray(pose.position, pose.rotation * eye), reach)) ++met;
        }
    return float(met) / float(kColumns * kRows);
}

}  // namespace engine
