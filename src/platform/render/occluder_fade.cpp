#include "platform/render/occluder_fade.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <limits>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/render/character_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"

namespace engine {

TALKISLE_COMPONENT(OccluderFade);

namespace {

// After the cameras (Phase::Layout, 0), before the UI and the render.
class FadeSystem : public FrameSystem {
  public:
    // Holds plain pointers: StepEnable adds them, and StepDisable or the destructor must take them
    // out before the component is gone.
    std::vector<OccluderFade*> fades;
    void Run(Phase) override {
        for (OccluderFade* f : fades) f->UpdateFades(Time::deltaTime());
    }
    void Reset() override { fades.clear(); }
};

FadeSystem& system() {
    static FadeSystem* s = [] {
        auto* made = new FadeSystem;  // outlives components freed at exit
        FrameLoop::Add(Phase::Layout, made, 10);
        return made;
    }();
    return *s;
}

// True for a root itself and for anything below it. An empty reference matches nothing, since `o`
// is not null inside the loop.
bool within(const SceneObject* o, const std::vector<Ref<SceneObject>>& roots) {
    for (; o; o = o->parent())
        for (const auto& r : roots)
            if (r.get() == o) return true;
    return false;
}

// The object whose meshes fade together with `mesh`.
const SceneObject* groupOf(const MeshRenderer& mesh) {
    const Collider* c = mesh.object().GetComponentInParent<Collider>();
    return c ? &c->object() : &mesh.object();
}

// Whether the segment from `a` to `b`, in a shape's unit space where its box is -0.5..0.5 on
// each axis, passes through the box: a slab test.
bool segmentHitsUnitBox(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = b - a;
    // The part of the segment still inside every slab so far, as fractions of its length. From
    // (-1, 0, 0) to (1, 0, 0) the x slab leaves 0.25..0.75, a hit. A segment that starts inside
    // keeps enter at 0 and also hits.
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab: dividing by d[i] would blow up, so the start alone decides
        // whether the segment is inside.
        if (std::abs(d[i]) < 1e-7f) {
            if (a[i] < -0.5f || a[i] > 0.5f) return false;
            continue;
        }
        float t0 = (-0.5f - a[i]) / d[i], t1 = (0.5f - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

glm::vec3 toUnitSpace(const glm::mat4& toUnit, const glm::vec3& p) {
    return glm::vec3(toUnit * glm::vec4(p, 1.0f));
}

// Moves an opacity towards `goal` by at most `step`.
void easeTowards(float& fade, float goal, float step) {
    fade = fade < goal ? std::min(goal, fade + step) : std::max(goal, fade - step);
}

}  // namespace

// Answers for one sight line and inverts the matrix on each call; UpdateFades repeats the test
// inline to reuse the inverse.
bool OccluderFade::Blocks(const MeshRenderer& mesh, const glm::vec3& from, const glm::vec3& to) {
    const glm::mat4 toUnit = glm::inverse(mesh.shapeToWorld());
    return segmentHitsUnitBox(toUnitSpace(toUnit, from), toUnitSpace(toUnit, to));
}

void OccluderFade::UpdateFades(float dt) {
    const glm::vec3 eye = transform().position();
    std::vector<glm::vec3> targets;
    for (const auto& s : subjects)
        if (s && s->activeInHierarchy())
            for (const glm::vec3& p : points) targets.push_back(s->transform.position() + p);

    const auto& meshes = RenderWorld::Meshes();
    // Groups in the way, and those of them right in front of the lens: faded, those would
    // still tint the whole view, so they go altogether.
    std::vector<std::pair<const SceneObject*, bool>> blocking;
    auto find = [&](const SceneObject* group) {
        return std::find_if(blocking.begin(), blocking.end(),
                            [group](const auto& b) { return b.first == group; });
    };
    for (const MeshRenderer* m : meshes) {
        if (targets.empty() || m->isGround() || within(&m->object(), subjects)) continue;
        // One inverse per mesh and frame, shared by every sight line.
        const glm::mat4 toUnit = glm::inverse(m->shapeToWorld());
        const glm::vec3 eyeInUnit = toUnitSpace(toUnit, eye);
        for (const glm::vec3& t : targets) {
            if (!segmentHitsUnitBox(eyeInUnit, toUnitSpace(toUnit, t))) continue;
            const glm::vec3 near =
                eye + (t - eye) * std::min(1.0f, kNearLens / glm::distance(eye, t));
            const bool atLens = segmentHitsUnitBox(eyeInUnit, toUnitSpace(toUnit, near));
            auto it = find(groupOf(*m));
            if (it == blocking.end())
                blocking.emplace_back(groupOf(*m), atLens);
            else
                it->second = it->second || atLens;
        }
    }
    const float step = fadeTime > 0.0f ? dt / fadeTime : 1.0f;
    for (MeshRenderer* m : meshes) {
        // Most frames nothing is in the way: no group lookups then.
        auto it = blocking.empty() ? blocking.end() : find(groupOf(*m));
        const float goal = it == blocking.end() ? 1.0f : it->second ? 0.0f : fadedAlpha;
        easeTowards(m->fade, goal, step);
    }
    for (CharacterRenderer* c : RenderWorld::Characters())
        easeTowards(c->fade, personGoal(*c, eye, targets), step);
}

float OccluderFade::personGoal(const CharacterRenderer& person, const glm::vec3& eye,
                               const std::vector<glm::vec3>& targets) const {
    if (targets.empty() || within(&person.object(), subjects)) return 1.0f;
    const glm::vec3 feet = person.transform().position();
    const float height = person.look.height;
    const glm::vec3 middle = feet + glm::vec3(0.0f, height * 0.5f, 0.0f);
    const float near = glm::distance(eye, middle);
    if (near < kNearLens) return 0.0f;
    const glm::mat4 toUnit = glm::inverse(glm::scale(
        glm::translate(glm::mat4(1.0f), middle), glm::vec3(kPersonWidth, height, kPersonWidth)));
    const glm::vec3 eyeInUnit = toUnitSpace(toUnit, eye);
    float nearest = std::numeric_limits<float>::infinity();
    for (const glm::vec3& t : targets) {
        if (segmentHitsUnitBox(eyeInUnit, toUnitSpace(toUnit, t))) return fadedAlpha;
        nearest = std::min(nearest, glm::distance(eye, t));
    }
    // Off the sight lines, but in the view and well in front of the subjects: a bystander's
    // back would fill the lower half of the picture. It goes altogether, as at the lens: a
    // faint one would still show its face through the back of its head.
    if (near > nearest * kBystanderReach) return 1.0f;
    const Camera* lens = object().GetComponent<Camera>();
    if (!lens) return 1.0f;
    // Any corner of the person's box in the view will do: one at the edge still covers a side.
    const float half = kPersonWidth * 0.5f;
    for (const float y : {0.0f, height})
        for (const float x : {-half, half})
            for (const float z : {-half, half}) {
                const glm::vec3 v = lens->WorldToViewportPoint(feet + glm::vec3(x, y, z));
                if (v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f) return 0.0f;
            }
    return 1.0f;
}

void OccluderFade::LoadFields(Fields& f) {
    f.read("fadedAlpha", fadedAlpha);
    f.read("fadeTime", fadeTime);
    // Values out of range are reported and then pulled into range, so UpdateFades can rely on
    // them.
    if (fadedAlpha < 0.0f || fadedAlpha > 1.0f) {
        f.error("fadedAlpha", fmt::format("must lie in 0..1, found {}", fadedAlpha));
        fadedAlpha = std::clamp(fadedAlpha, 0.0f, 1.0f);
    }
    if (fadeTime < 0.0f) {
        f.error("fadeTime", fmt::format("must not be negative, found {}", fadeTime));
        fadeTime = 0.0f;
    }
    if (const nlohmann::json* list = f.raw("points")) {
        std::vector<glm::vec3> read;
        for (const auto& p : *list)
            if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() &&
                p[2].is_number())
                read.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        // All or nothing: one malformed entry makes the counts differ and the old points stay. An
        // empty list is accepted and leaves no sight lines.
        if (!list->is_array() || read.size() != list->size())
            f.error("points", fmt::format("expected [[x, y, z], ...], found {}", list->dump()));
        else
            points = std::move(read);
    }
}

void OccluderFade::StepEnable() {
    // The flag keeps a second enable from listing the component twice, which would fade at double
    // speed.
    if (!registered_) system().fades.push_back(this);
    registered_ = true;
}

void OccluderFade::StepDisable() {
    std::erase(system().fades, this);
    registered_ = false;
    // What this camera faded comes back at once.
    for (MeshRenderer* m : RenderWorld::Meshes()) m->fade = 1.0f;
    for (CharacterRenderer* c : RenderWorld::Characters()) c->fade = 1.0f;
}

OccluderFade::~OccluderFade() {
    // The check also spares a component that was never enabled from creating the frame system
    // here.
    if (registered_) std::erase(system().fades, this);
}

}  // namespace engine
