/*
 * Keeps a list of the enabled roads, from which a caller picks the nearest and asks it for a route
 * to its end. Distances ignore height, and the stored points are turned into world space on each
 * query, so a moved road answers from its new place. The visible strips are built once, on
 * creation, from the points loaded before.
 */
#include "world/road.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <limits>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/render/color.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/math.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

TALKISLE_COMPONENT(Road);

namespace {
// The list owns nothing: a road adds itself when enabled and must take itself out before it dies.
std::vector<Road*>& runningRoads() {
    static std::vector<Road*> roads;
    return roads;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The point of the stretch a..b nearest to p, seen from above.
glm::vec3 nearestOn(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = ab.x * ab.x + ab.z * ab.z;
    // Two points straight above each other have no flat length; returning here avoids a division
    // by zero.
    if (len2 <= 0.0f) return a;
    // For a stretch from (0,0,0) to (10,0,0) and p at (4,0,3), t is 40/100 = 0.4, giving (4,0,0).
    // The clamp keeps points beyond either end on that end.
    const float t = std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2, 0.0f, 1.0f);
    return a + ab * t;
}
}  // namespace

const Road* Road::Nearest(const glm::vec3& point) {
    const Road* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Road* road : runningRoads()) {
        // An unusable road may have no points at all, and DistanceTo needs at least one.
        if (!road->usable()) continue;
        const float d = road->DistanceTo(point);
        // On equal distances the road enabled first wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = road;
        }
    }
    return best;
}

// Needs a non-empty road, since it starts from the first point. On a tie the earlier stretch is
// kept, so a spot nearest to a corner counts as the end of the stretch before it.
size_t Road::nearestStretch(const glm::vec3& p, glm::vec3& at) const {
    const std::vector<glm::vec3> line = worldPoints();
    size_t best = 0;
    at = line.front();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec3 q = nearestOn(line[i], line[i + 1], p);
        if (i == 0 || flatDistance(q, p) < flatDistance(at, p)) {
            at = q;
            best = i;
        }
    }
    return best;
}

float Road::DistanceTo(const glm::vec3& point) const {
    glm::vec3 at;
    nearestStretch(point, at);
    return flatDistance(at, point);
}

std::vector<glm::vec3> Road::RouteFrom(const glm::vec3& from) const {
    if (!usable()) return {};
    glm::vec3 join;
    const size_t stretch = nearestStretch(from, join);
    const std::vector<glm::vec3> line = worldPoints();
    std::vector<glm::vec3> route{join};
    // Skips the points up to the start of the joined stretch: on A, B, C, D, joining between B and
    // C (stretch 1) gives the join, C, D.
    route.insert(route.end(), line.begin() + long(stretch) + 1, line.end());
    return route;
}

std::vector<glm::vec3> Road::worldPoints() const {
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    const glm::mat4 toWorld = transform().localToWorld();
    for (const glm::vec3& p : points) out.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    return out;
}

void Road::LoadFields(engine::Fields& f) {
    if (const nlohmann::json* list = f.raw("points")) {
        // Points are gathered aside and moved in only when the whole list is good, so one bad
        // entry leaves the field as it was.
        std::vector<glm::vec3> read;
        bool good = list->is_array() && list->size() >= 2;
        for (size_t i = 0; good && i < list->size(); ++i) {
            const nlohmann::json& p = (*list)[i];
            good = p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() &&
                   p[2].is_number();
            if (good) read.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        }
        if (good)
            points = std::move(read);
        else
            f.error("points",
                    fmt::format("expected two [x, y, z] points or more, found {}: the road is "
                                "left out",
                                list->dump()));
    }
    f.read("width", width);
    // Written as a negation so that NaN is refused along with zero and negative widths.
    if (!(width > 0.0f)) {
        f.error("width", fmt::format("must be above 0 metres, found {}", width));
        width = 2.4f;
    }
    engine::ReadColor(f, "color", color);
}

void Road::StepCreate() {
    if (usable() && object().scene()) drawStrips();
}

void Road::drawStrips() {
    const std::vector<glm::vec3> line = worldPoints();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec3 along = line[i + 1] - line[i];
        const float len = std::hypot(along.x, along.z);
        // So short a stretch, seen from above, gives no direction to turn a box to.
        if (len <= 1e-4f) continue;
        engine::SceneObject* o = object().scene()->CreateObject(fmt::format("Strip {}", i));
        o->SetParent(&object(), false);
        o->transform.setPosition((line[i] + line[i + 1]) * 0.5f);
        // The height difference is dropped, so each box lies level at the middle height of its two
        // ends.
        o->transform.setRotation(engine::math::LookRotation(glm::vec3(along.x, 0.0f, along.z)));
        auto* mesh = o->AddComponent<engine::MeshRenderer>();
        mesh->primitive = engine::Primitive::Box;
        // Longer by half a width, so the strip shows no gap where it bends.
        mesh->size = {width, 0.04f, len + width * 0.5f};
        mesh->color = color;
        mesh->castShadow = false;
    }
}

void Road::StepEnable() {
    // The flag keeps a road from being listed twice if it is enabled again without a disable
    // between.
    if (!registered_) runningRoads().push_back(this);
    registered_ = true;
}

void Road::StepDisable() {
    std::erase(runningRoads(), this);
    registered_ = false;
}

Road::~Road() {
    // Covers a road destroyed while still enabled, which would otherwise leave a dangling pointer
    // for Nearest to follow.
    if (registered_) std::erase(runningRoads(), this);
}
