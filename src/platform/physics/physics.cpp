#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/lifecycle.h"
#include "platform/scene/scene_object.h"

namespace engine {

namespace {
// Gives the same key whichever way round the pair comes, with the smaller id in the high half: ids
// 7 and 3 both ways give (3 << 32) | 7.
uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// The root counts as being within itself, so ignoring a character also ignores colliders on its
// own object.
bool isWithin(const SceneObject& o, const SceneObject* root) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

// Tests each collider in turn and shortens the reach to the nearest hit so far, so farther shapes
// are rejected inside Cast.
RaycastHit castAll(const Ray& ray, float maxDistance, uint32_t mask, bool hitTriggers,
                   const SceneObject* ignore) {
    RaycastHit best;
    float bestDistance = maxDistance;
    for (Collider* c : PhysicsWorld::Get().colliders()) {
        if (!(mask & Physics::LayerMask(c->layer()))) continue;
        if (c->isTrigger && !hitTriggers) continue;
        if (ignore && isWithin(c->object(), ignore)) continue;
        float d;
        glm::vec3 n;
        if (!physics::Cast(c->WorldShape(), ray, bestDistance, d, n)) continue;
        // Cast accepts a hit at exactly the current reach; on such a tie the collider found first
        // stays.
        if (best.hit && d >= best.distance) continue;
        best.hit = true;
        best.collider = Ref<Collider>(c);
        best.distance = d;
        best.normal = n;
        best.point = ray.GetPoint(d);
        bestDistance = d;
    }
    return best;
}

// The body a character pushes with: its first solid collider, else a point at its feet.
physics::Shape bodyOf(SceneObject& ch) {
    for (const auto& comp : ch.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->isTrigger || !c->isActiveAndEnabled()) continue;
        physics::Shape s = c->WorldShape();
        if (s.kind == physics::Shape::Kind::Box) {
            // An upright capsule that holds the box's footprint.
            const physics::Aabb b = s.Bounds();
            // For a box whose bounds are 1 wide, 0.6 deep and 2 tall, r is 0.5 and h is 0.5, so
            // the capsule is also 2 tall. When the box is lower than it is wide, h is 0 and the
            // body is a sphere.
            const float r = std::max(b.max.x - b.min.x, b.max.z - b.min.z) * 0.5f;
            const glm::vec3 mid = s.center;
            const float h = std::max(0.0f, (b.max.y - b.min.y) * 0.5f - r);
            s = physics::Shape::Capsule(mid - glm::vec3(0, h, 0), mid + glm::vec3(0, h, 0), r);
        }
        return s;
    }
    return physics::Shape::Sphere(ch.transform.position() + glm::vec3(0.0f, 0.01f, 0.0f), 0.0f);
}
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders freed during static destruction still unregister safely.
    static PhysicsWorld* w = new PhysicsWorld;
    if (!w->registered_) {
        w->registered_ = true;
        FrameLoop::Add(Phase::Physics, w);
    }
    return *w;
}

// The result serves as an identity: two colliders with the same address here make no contact.
// Walking upwards from the object makes the nearest body win when bodies are nested.
const void* PhysicsWorld::GroupOf(const Collider& c) {
    // The nearest running rigid body on the object or above it, found through the short list
    // of running bodies rather than by scanning components.
    const auto& bodies = Get().bodies_;
    if (!bodies.empty())
        for (const SceneObject* o = &c.object(); o; o = o->parent())
            for (const Rigidbody* rb : bodies)
                if (&rb->object() == o) return rb;
    return &c.object();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (std::find(bodies_.begin(), bodies_.end(), &rb) == bodies_.end()) bodies_.push_back(&rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    std::erase(bodies_, &rb);
}

// Step raises the count before any lookup, so the initial groupStep_ of 0 does not match and a
// cached group lasts for one step only.
const void* PhysicsWorld::groupOf(Collider& c) {
    // Looked up at most once per collider and step, and only for colliders that touch another.
    if (c.groupStep_ != stepCount_) {
        c.groupStep_ = stepCount_;
        c.group_ = GroupOf(c);
    }
    return c.group_;
}

void PhysicsWorld::Register(Collider& c) {
    if (c.physicsId_ != 0) return;
    c.physicsId_ = nextId_++;
    // After the counter wraps, 0 is skipped because it marks an unregistered collider.
    if (nextId_ == 0) nextId_ = 1;
    // The shape and bounds are filled in at once because MoveCharacter may read the bounds before
    // the next step refreshes them.
    c.shape_ = c.WorldShape();
    c.bounds_ = c.shape_.Bounds();
    colliders_.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.physicsId_ == 0) return;
    // Clearing the id is what tells a dispatch under way that the pair has ended. A collider that
    // registers again gets a new id, so its old pair keys no longer match and its contacts begin
    // anew.
    c.physicsId_ = 0;
    auto it = std::find(colliders_.begin(), colliders_.end(), &c);
    if (it != colliders_.end()) colliders_.erase(it);
}

void PhysicsWorld::Reset() {
    // Colliders outlive the reset; with their ids back at 0 they can register again, and their
    // destructors leave the emptied list alone.
    for (Collider* c : colliders_) c->physicsId_ = 0;
    colliders_.clear();
    bodies_.clear();
    current_.clear();
    previous_.clear();
    entering_.clear();
    axis_ = 0;
}

void PhysicsWorld::refreshBounds() {
    for (Collider* c : colliders_) {
        c->shape_ = c->WorldShape();
        c->bounds_ = c->shape_.Bounds();
    }
}

void PhysicsWorld::chooseAxis() {
    // Sweep along the horizontal axis where the colliders spread most; switch only on a clear
    // difference so a coherent order survives from frame to frame.
    const size_t n = colliders_.size();
    if (n < 2) return;
    double sum[2] = {0, 0}, sum2[2] = {0, 0};
    for (Collider* c : colliders_) {
        const glm::vec3 mid = (c->bounds_.min + c->bounds_.max) * 0.5f;
        sum[0] += mid.x;
        sum2[0] += double(mid.x) * mid.x;
        sum[1] += mid.z;
        sum2[1] += double(mid.z) * mid.z;
    }
    // Variance as the mean of the squares minus the square of the mean.
    const double varX = sum2[0] / n - (sum[0] / n) * (sum[0] / n);
    const double varZ = sum2[1] / n - (sum[1] / n) * (sum[1] / n);
    // The other axis must have more than twice the variance to take over. While sweeping along x
    // with a variance of 10, z needs more than 20; x then needs more than twice z's to win back.
    const int wanted = axis_ == 0 ? (varZ > 2.0 * varX ? 2 : 0) : (varX > 2.0 * varZ ? 0 : 2);
    if (wanted != axis_) {
        axis_ = wanted;
        // The old order says little about the new axis, so the insertion sort that follows in Step
        // would be slow without a full sort here.
        sortAlongAxis(true);
    }
}

void PhysicsWorld::sortAlongAxis(bool full) {
    const int ax = axis_;
    auto less = [ax](const Collider* a, const Collider* b) {
        return a->bounds_.min[ax] < b->bounds_.min[ax];
    };
    if (full) {
        std::sort(colliders_.begin(), colliders_.end(), less);
        return;
    }
    // Insertion sort: the order of the last step is nearly right, so this is close to linear.
    for (size_t i = 1; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        size_t j = i;
        while (j > 0 && less(c, colliders_[j - 1])) {
            colliders_[j] = colliders_[j - 1];
            --j;
        }
        colliders_[j] = c;
    }
}

// Relies on the colliders being sorted by their lower bound on the axis: the scan for one collider
// can stop at the first that starts past its end. If it spans 0 to 2 and the next ones start at 1
// and 3, the first is tested and the second ends the scan.
void PhysicsWorld::findPairs() {
    current_.clear();
    const int ax = axis_;
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        Collider* a = colliders_[i];
        const float end = a->bounds_.max[ax];
        for (size_t j = i + 1; j < n && colliders_[j]->bounds_.min[ax] <= end; ++j) {
            Collider* b = colliders_[j];
            // The tests run from cheap to costly: the group lookup waits until the bounds overlap,
            // and the exact shape test comes last.
            if (!a->isTrigger && !b->isTrigger) continue;
            if (!a->bounds_.Overlaps(b->bounds_)) continue;
            if (groupOf(*a) == groupOf(*b)) continue;
            if (!physics::Overlap(a->shape_, b->shape_)) continue;
            current_.push_back({pairKey(a->physicsId_, b->physicsId_), a, b});
        }
    }
    std::sort(current_.begin(), current_.end(),
              [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

// Calls the contact step on the components of self's object, then on those of its rigid body's
// object. The caller passes the ids seen before the first call: comparing them also catches a
// collider that was switched off and on again meanwhile, since it then has a new id.
void PhysicsWorld::dispatch(Collider& self, Collider& other, uint32_t selfId, uint32_t otherId) {
    Ref<Collider> selfRef(&self), otherRef(&other);
    auto callOn = [&](SceneObject& o) {
        Ref<SceneObject> objRef(&o);
        // The count is taken up front so components added by a contact step are not called for
        // this contact; the second bound in the loop covers components being removed.
        const size_t count = o.components().size();
        for (size_t i = 0; i < count && objRef && i < o.components().size(); ++i) {
            // A contact step may switch either collider off: the pair then ends here.
            if (!selfRef || !otherRef || self.physicsId_ != selfId || other.physicsId_ != otherId)
                return;
            Component& c = *o.components()[i];
            if (!c.running()) continue;
            Lifecycle::Guarded(c, "contact step", [&] { c.StepContact(other); });
        }
    };
    SceneObject& own = self.object();
    callOn(own);
    if (!selfRef) return;
    // A body on the same object was already reached by the first call, so calling again would
    // notify its components twice.
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->object() != &own) callOn(rb->object());
}

void PhysicsWorld::Step() {
    // The order matters: the new count invalidates cached groups, the axis is chosen from fresh
    // bounds, and the pair search needs the sorted list.
    ++stepCount_;
    refreshBounds();
    chooseAxis();
    sortAlongAxis(false);
    findPairs();
    // Pairs not present in the last step begin now; both lists are sorted by key.
    entering_.clear();
    size_t p = 0;
    // A merge of two sorted lists. With previous keys 2, 5, 9 and current keys 5, 7, the 5 is a
    // continuing contact and only 7 enters.
    for (const Pair& pair : current_) {
        while (p < previous_.size() && previous_[p] < pair.key) ++p;
        if (p < previous_.size() && previous_[p] == pair.key) continue;
        // The lower id (registered first) hears of the contact first.
        if (pair.a->physicsId_ < pair.b->physicsId_)
            entering_.emplace_back(Ref<Collider>(pair.a), Ref<Collider>(pair.b));
        else
            entering_.emplace_back(Ref<Collider>(pair.b), Ref<Collider>(pair.a));
    }
    // The bookkeeping is finished before any contact step runs. From here on only references are
    // kept, since the raw pointers in current_ could dangle once a step destroys a collider.
    previous_.clear();
    for (const Pair& pair : current_) previous_.push_back(pair.key);
    current_.clear();

    for (auto& [aRef, bRef] : entering_) {
        if (!aRef || !bRef) continue;
        const uint32_t ida = aRef->physicsId_, idb = bRef->physicsId_;
        // A contact step of an earlier pair may have switched one of them off.
        if (ida == 0 || idb == 0) continue;
        dispatch(*aRef, *bRef, ida, idb);
        if (!aRef || !bRef || aRef->physicsId_ != ida || bRef->physicsId_ != idb) continue;
        dispatch(*bRef, *aRef, idb, ida);
    }
    entering_.clear();
}

RaycastHit Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                            bool hitTriggers) {
    return castAll(ray, maxDistance, layerMask, hitTriggers, nullptr);
}

RaycastHit Physics::RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint,
                                      float maxDistance, uint32_t layerMask, bool hitTriggers) {
    return Raycast(camera.ScreenPointToRay(screenPoint), maxDistance, layerMask, hitTriggers);
}

bool Physics::GroundBelow(const glm::vec3& point, float& groundY, const SceneObject* ignore) {
    constexpr float kAbove = 1.0f, kBelow = 2.0f;
    // For a point at height 0 the ray runs from 1 down to -2, so ground slightly above the feet is
    // found too.
    const Ray down(point + glm::vec3(0.0f, kAbove, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f));
    RaycastHit hit = castAll(down, kAbove + kBelow, LayerMask(kWalkableLayer), false, ignore);
    if (!hit) return false;
    groundY = hit.point.y;
    return true;
}

namespace {

// One move of a character standing (or not) on walkable ground, worked out before it is made.
struct CharacterMove {
    SceneObject& ch;
    glm::vec3 start;
    bool grounded;
    float startGroundY;
    physics::Shape body;  // as it stands at `start`
};

// Pushes the body, moved to `target`, sideways out of the solid colliders of other objects
// (ground excluded); `back` is the way out when the centres coincide.
glm::vec3 pushedOut(const CharacterMove& m, glm::vec3 target, const glm::vec3& back) {
    for (int iter = 0; iter < 3; ++iter) {
        bool pushed = false;
        const physics::Shape body = m.body.Moved(target - m.start);
        physics::Aabb reach = body.Bounds();
        reach.min -= glm::vec3(0.5f);
        reach.max += glm::vec3(0.5f);
        for (Collider* c : PhysicsWorld::Get().colliders()) {
            if (c->isTrigger || c->layer() == Physics::kWalkableLayer) continue;
            if (!c->bounds().Overlaps(reach) || isWithin(c->object(), &m.ch)) continue;
            const glm::vec3 push =
                physics::HorizontalPushOut(m.body.Moved(target - m.start), c->WorldShape(), back);
            if (push.x != 0.0f || push.z != 0.0f) {
                target += push;
                pushed = true;
            }
        }
        if (!pushed) break;
    }
    return target;
}

// The move by `offset` as far as the ground and the solids let it go: the whole move, else
// sliding along x or z, else along an edge that runs across both, then pushed out of solids.
glm::vec3 plainMove(const CharacterMove& m, const glm::vec3& offset) {
    glm::vec3 target = m.start + offset;
    float groundY = m.startGroundY;
    if (m.grounded) {
        // Stay on the ground: the whole move, else sliding along one axis, else along the edge.
        const glm::vec3 tries[3] = {offset, {offset.x, 0.0f, 0.0f}, {0.0f, 0.0f, offset.z}};
        bool found = false;
        for (const glm::vec3& t : tries) {
            if (found) break;
            if (t.x == 0.0f && t.z == 0.0f) continue;
            if (Physics::GroundBelow(m.start + t, groundY, &m.ch)) {
                target = m.start + t;
                found = true;
            }
        }
        // An edge that runs across both axes (a round island, a diagonal shore): slide along
        // it, the move turned a little further each try and shortened to its part along it.
        for (int step = 1; !found && step <= 4; ++step) {  // up to 60 degrees
            const float angle = glm::radians(15.0f * static_cast<float>(step));
            for (float side : {1.0f, -1.0f}) {
                const glm::vec3 t =
                    glm::angleAxis(angle * side, glm::vec3(0, 1, 0)) * offset * std::cos(angle);
                if ((t.x != 0.0f || t.z != 0.0f) &&
                    Physics::GroundBelow(m.start + t, groundY, &m.ch)) {
                    target = m.start + t;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            target = m.start;
            groundY = m.startGroundY;
        }
        target.y = groundY;
    }
    target = pushedOut(m, target, -offset);
    if (m.grounded) {
        float y;
        if (Physics::GroundBelow(target, y, &m.ch))
            target.y = y;
        else
            target = glm::vec3(m.start.x, m.startGroundY, m.start.z);  // pushed off: stay put
    }
    return target;
}

float horizontalLength(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Whether the body can go by `t` from `from` (a point near the start) almost unhindered: the
// ground goes on under it and the solids push it back by at most a quarter of the way.
bool moveIsOpen(const CharacterMove& m, const glm::vec3& from, const glm::vec3& t,
                glm::vec3& landed) {
    glm::vec3 target = from + t;
    float y;
    if (m.grounded) {
        if (!Physics::GroundBelow(target, y, &m.ch)) return false;
        target.y = y;
    }
    target = pushedOut(m, target, -t);
    if (horizontalLength(target - (from + t)) > 0.25f * horizontalLength(t)) return false;
    if (m.grounded) {
        if (!Physics::GroundBelow(target, y, &m.ch)) return false;
        target.y = y;
    }
    landed = target;
    return true;
}

// The move turned towards `side` (1 left, -1 right, seen from above) by the smallest angle,
// in steps of 15 degrees up to 135, that is open: along the wall, then round its corner.
// Returns the angle in degrees, or 0 when every way is shut.
float turnedOpen(const CharacterMove& m, const glm::vec3& from, const glm::vec3& offset, int side,
                 glm::vec3& landed) {
    for (int step = 1; step <= 9; ++step) {
        const float degrees = 15.0f * static_cast<float>(step);
        const glm::vec3 t =
            glm::angleAxis(glm::radians(degrees) * float(side), glm::vec3(0, 1, 0)) * offset;
        if (moveIsOpen(m, from, t, landed)) return degrees;
    }
    return 0.0f;
}

// The nearer way round an obstacle met head-on: the side whose way along it opens at the
// smaller angle, and on a tie the side where, a few steps along, the way straight on is free
// again (the obstacle's nearer corner); right when neither shows one.
int nearerSide(const CharacterMove& m, const glm::vec3& offset) {
    glm::vec3 landed;
    const float left = turnedOpen(m, m.start, offset, 1, landed);
    const float right = turnedOpen(m, m.start, offset, -1, landed);
    if (left == 0.0f && right == 0.0f) return 0;
    if (right == 0.0f || (left != 0.0f && left < right)) return 1;
    if (left == 0.0f || right < left) return -1;
    const float len = horizontalLength(offset);
    const glm::vec3 ahead = offset * (0.4f / len);
    for (int k = 1; k <= 8; ++k) {
        for (int side : {-1, 1}) {
            const glm::vec3 along =
                glm::angleAxis(glm::radians(90.0f) * float(side), glm::vec3(0, 1, 0)) * ahead *
                float(k);
            glm::vec3 at;
            if (moveIsOpen(m, m.start, along, at) && moveIsOpen(m, at, ahead, landed)) return side;
        }
    }
    return -1;
}

// A character that runs into a wall or a shore head-on goes round it rather than on the spot:
// it turns to the nearer side and keeps to that side (no swaying between the two) until the
// way it heads is free again or it heads more than 45 degrees away from where it met it.
// Pushes at an angle keep their plain slide until then.
glm::vec3 slideRound(const CharacterMove& m, const glm::vec3& offset, const glm::vec3& plain,
                     CharacterSlide& slide) {
    constexpr float kHeadOnShare = 0.35f;  // a plain slide shorter than this is running in place
    const float wanted = horizontalLength(offset);
    const glm::vec3 plainStep = plain - m.start;
    if (horizontalLength(plainStep - offset) <= 0.1f * wanted) {
        slide = {};
        return plain;
    }
    const glm::vec3 heading = glm::vec3(offset.x, 0.0f, offset.z) / wanted;
    if (slide.side != 0 && glm::dot(heading, slide.heading) < std::cos(glm::radians(45.0f)))
        slide = {};
    if (slide.side == 0) {
        if (horizontalLength(plainStep) >= kHeadOnShare * wanted) return plain;
        slide.side = nearerSide(m, offset);
        slide.heading = heading;
        if (slide.side == 0) return plain;
    }
    glm::vec3 landed;
    return turnedOpen(m, m.start, offset, slide.side, landed) > 0.0f ? landed : plain;
}

}  // namespace

glm::vec3 Physics::MoveCharacter(SceneObject& ch, const glm::vec3& offset, CharacterSlide* slide) {
    float groundY = 0.0f;
    const glm::vec3 start = ch.transform.position();
    const bool grounded = GroundBelow(start, groundY, &ch);
    const CharacterMove m{ch, start, grounded, groundY, bodyOf(ch)};
    glm::vec3 target = plainMove(m, offset);
    const float wanted = horizontalLength(offset);
    if (slide && wanted > 0.0f) target = slideRound(m, offset, target, *slide);
    ch.transform.setPosition(target);
    return target - start;
}

void Physics::Step() {
    PhysicsWorld::Get().Step();
}
size_t Physics::ColliderCount() {
    return PhysicsWorld::Get().colliders().size();
}
size_t Physics::ContactCount() {
    return PhysicsWorld::Get().contactCount();
}

}  // namespace engine
