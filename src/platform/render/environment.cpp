/*
 * Keeps the enabled environments in a list ordered by when they were enabled, and answers lighting
 * and paint questions from the last one. Loading lays single fields over an optional time-of-day
 * preset, so the preset has to be applied first. The list holds plain pointers that it does not
 * own, which is why destruction removes an environment as well as disabling.
 */
#include "platform/render/environment.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <utility>
#include <vector>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/render/color.h"

namespace engine {

TALKISLE_COMPONENT(Environment);

namespace {

// Being local to the function, the list is built on first use and does not depend on the order in
// which static objects start up.
std::vector<const Environment*>& environments() {
    static std::vector<const Environment*> list;
    return list;
}

void remove(const Environment* e) {
    auto& list = environments();
    list.erase(std::remove(list.begin(), list.end(), e), list.end());
}

// Normalising here lets the presets give rough directions. The colours are positional and share
// one type, so a swapped pair would still compile.
Lighting makeLight(glm::vec3 sunDir, glm::vec3 sun, glm::vec3 skyAmb, glm::vec3 groundAmb,
                   glm::vec3 zenith, glm::vec3 horizon, glm::vec3 shadow, float fogStart,
                   float fogEnd) {
    Lighting l;
    l.sunDirection = glm::normalize(sunDir);
    l.sunColor = sun;
    l.skyAmbient = skyAmb;
    l.groundAmbient = groundAmb;
    l.zenithColor = zenith;
    l.horizonColor = horizon;
    l.shadowColor = shadow;
    l.fogStart = fogStart;
    l.fogEnd = fogEnd;
    return l;
}

// Alpha is only there to suit ReadColor and is dropped again.
void readVec3Color(Fields& fields, const char* key, glm::vec3& out) {
    glm::vec4 c(out, 1.0f);
    ReadColor(fields, key, c);
    out = glm::vec3(c);
}

void readOptionalColor(Fields& fields, const char* key, std::optional<glm::vec4>& out) {
    if (!fields.has(key)) return;
    // A bad colour is reported by ReadColor and leaves the sentinel: keep what was there.
    glm::vec4 c(-1.0f);
    ReadColor(fields, key, c);
    if (c.r >= 0.0f) out = c;
}

}  // namespace

// "none" is a valid answer, distinct from the nullopt for an unknown name.
std::optional<Paint> ParsePaint(std::string_view name) {
    if (name == "grass") return Paint::Grass;
    if (name == "sand") return Paint::Sand;
    if (name == "none") return Paint::None;
    return std::nullopt;
}

std::optional<Lighting> TimeOfDay(std::string_view name) {
    // Low sun casts long warm light; high sun is white and the shadows short.
    if (name == "morning")
        return makeLight({0.55f, -0.55f, 0.45f}, {1.0f, 0.95f, 0.86f}, {0.66f, 0.76f, 0.90f},
                         {0.56f, 0.52f, 0.46f}, {0.52f, 0.74f, 0.95f}, {0.93f, 0.93f, 0.90f},
                         {0.22f, 0.22f, 0.38f}, 35.0f, 120.0f);
    if (name == "noon")
        return makeLight({-0.2f, -0.95f, 0.2f}, {1.0f, 1.0f, 0.96f}, {0.64f, 0.74f, 0.88f},
                         {0.56f, 0.52f, 0.46f}, {0.36f, 0.64f, 0.95f}, {0.80f, 0.90f, 0.98f},
                         {0.20f, 0.20f, 0.34f}, 50.0f, 150.0f);
    if (name == "golden")
        return makeLight({-0.6f, -0.45f, 0.5f}, {1.0f, 0.80f, 0.55f}, {0.66f, 0.64f, 0.72f},
                         {0.62f, 0.48f, 0.36f}, {0.50f, 0.62f, 0.85f}, {0.98f, 0.84f, 0.64f},
                         {0.30f, 0.20f, 0.34f}, 35.0f, 120.0f);
    if (name == "sunset")
        return makeLight({-0.7f, -0.3f, 0.55f}, {1.0f, 0.62f, 0.45f}, {0.62f, 0.52f, 0.66f},
                         {0.60f, 0.40f, 0.36f}, {0.36f, 0.38f, 0.66f}, {0.98f, 0.66f, 0.52f},
                         {0.30f, 0.16f, 0.36f}, 30.0f, 110.0f);
    if (name == "dusk")
        return makeLight({0.5f, -0.35f, -0.6f}, {0.72f, 0.66f, 0.90f}, {0.46f, 0.48f, 0.70f},
                         {0.40f, 0.34f, 0.46f}, {0.16f, 0.20f, 0.44f}, {0.62f, 0.54f, 0.72f},
                         {0.14f, 0.12f, 0.30f}, 25.0f, 100.0f);
    return std::nullopt;
}

Environment::~Environment() {
    remove(this);
}
void Environment::StepEnable() {
    // Removing first keeps the list free of duplicates and moves an environment enabled again to
    // the end. With A then B enabled, B is drawn; once B is disabled, A is drawn again.
    remove(this);
    environments().push_back(this);
}
void Environment::StepDisable() {
    remove(this);
}

// Each read starts from the value already in `lighting`, so a missing key keeps the preset's. For
// example, "noon" with a fog of [20, 80] keeps noon's sun and only replaces its 50 to 150 range.
void Environment::LoadFields(Fields& fields) {
    std::string time;
    fields.read("time", time);
    if (!time.empty()) {
        if (auto l = TimeOfDay(time))
            lighting = *l;
        else
            fields.error("time", "unknown time of day \"" + time +
                                     "\" (morning, noon, golden, sunset, dusk)");
    }
    glm::vec3 dir = lighting.sunDirection;
    fields.read("sunDirection", dir);
    // The strict test also rules out a zero vector, which cannot be normalised. A rejected
    // direction leaves the earlier one in place.
    if (dir.y < 0.0f)
        lighting.sunDirection = glm::normalize(dir);
    else
        fields.error("sunDirection", "expected a direction pointing down (y below 0)");
    readVec3Color(fields, "sunColor", lighting.sunColor);
    readVec3Color(fields, "skyAmbient", lighting.skyAmbient);
    readVec3Color(fields, "groundAmbient", lighting.groundAmbient);
    readVec3Color(fields, "zenith", lighting.zenithColor);
    readVec3Color(fields, "horizon", lighting.horizonColor);
    readVec3Color(fields, "shadow", lighting.shadowColor);
    glm::vec2 fog(lighting.fogStart, lighting.fogEnd);
    fields.read("fog", fog);
    // Both ends are checked together and stored together, so a bad pair changes neither. Equal
    // ends such as [50, 50] are refused, which keeps the fog range above zero.
    if (fog.x >= 0.0f && fog.y > fog.x) {
        lighting.fogStart = fog.x;
        lighting.fogEnd = fog.y;
    } else {
        fields.error("fog", "expected [start, end] with 0 <= start < end");
    }
    readOptionalColor(fields, "grass", grass);
    readOptionalColor(fields, "sand", sand);
    readOptionalColor(fields, "waterDeep", waterDeep);
    readOptionalColor(fields, "waterShallow", waterShallow);
}

const Environment* Environment::Active() {
    const auto& list = environments();
    return list.empty() ? nullptr : list.back();
}

const Lighting& ActiveLighting() {
    const Environment* e = Environment::Active();
    return e ? e->lighting : SceneLighting();
}

// Only red, green and blue come from the environment; alpha stays the shape's own, so a
// half-transparent shape remains so when painted. Paint::None, or a colour the environment does
// not set, gives back `own`.
glm::vec4 PaintColor(Paint paint, const glm::vec4& own) {
    const Environment* e = Environment::Active();
    if (!e) return own;
    const std::optional<glm::vec4>* c = nullptr;
    if (paint == Paint::Grass) c = &e->grass;
    if (paint == Paint::Sand) c = &e->sand;
    return c && *c ? glm::vec4(glm::vec3(**c), own.a) : own;
}

}  // namespace engine
