/*
 * Moves animators through the states of their controller, one step per frame in the animation
 * phase. A single AnimationSystem holds raw pointers to the enabled animators: StepEnable adds
 * one, StepDisable or the destructor takes it out. Play changes state at once, while SetTrigger
 * queues a trigger index that the next Advance tests against the controller's transitions. Advance
 * then adds the time, applies root motion and ends one-shot states. LoadFields supplies the
 * controller through SetController; with none, the state index is -1 and Advance does nothing.
 */
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/device/log.h"
#include "platform/device/trace.h"
#include "platform/physics/physics.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"

namespace engine {

TALKISLE_COMPONENT(Animator);

namespace {
// Advances the running animators at the animation phase, in the order they started running.
class AnimationSystem : public FrameSystem {
  public:
    static AnimationSystem& Get() {
        static AnimationSystem* s = new AnimationSystem;  // outlives animators freed at exit
        if (!s->registered_) {
            s->registered_ = true;
            FrameLoop::Add(Phase::Animation, s);
        }
        return *s;
    }
    void Add(Animator* a) { animators_.push_back(a); }
    void Remove(Animator* a) {
        auto it = std::find(animators_.begin(), animators_.end(), a);
        if (it == animators_.end()) return;
        const size_t index = size_t(it - animators_.begin());
        animators_.erase(it);
        // Keeps the running loop on its place when an animator already stepped leaves the list.
        // With the cursor at 3 and index 1 removed, the animator being stepped slides to 2; left
        // at 3, the cursor would skip the one after it.
        if (index < cursor_) --cursor_;
    }
    void Run(Phase) override {
        const float dt = Time::deltaTime();
        // Indexes and rereads the size each time round, since a step may change the list; an
        // animator added meanwhile is reached in the same pass.
        for (cursor_ = 0; cursor_ < animators_.size(); ++cursor_) animators_[cursor_]->Advance(dt);
    }
    void Reset() override {
        animators_.clear();
        AnimationControllers::ClearCache();
    }

  private:
    std::vector<Animator*> animators_;
    size_t cursor_ = 0;
    bool registered_ = false;
};

const std::string& noState() {
    static const std::string empty;
    return empty;
}
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimationController> controller) {
    controller_ = std::move(controller);
    // Pending triggers are indices into the old controller's list and would mean other triggers in
    // the new one.
    pendingTriggers_.clear();
    state_ = controller_ ? controller_->defaultState : -1;
    time_ = 0.0f;
}

bool Animator::HasState(const std::string& state) const {
    return controller_ && controller_->FindState(state) >= 0;
}

const AnimationState* Animator::currentState() const {
    return controller_ && state_ >= 0 ? &controller_->states[size_t(state_)] : nullptr;
}

const std::string& Animator::currentStateName() const {
    const AnimationState* s = currentState();
    return s ? s->name : noState();
}

float Animator::normalizedTime() const {
    const AnimationState* s = currentState();
    return s ? time_ / s->duration : 0.0f;
}

void Animator::enter(int state) {
    state_ = state;
    time_ = 0.0f;
    // A way round an obstacle lasts for one run of a state, so re-entering the same state forgets
    // it too.
    slide_ = {};
}

void Animator::Play(const std::string& state) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        Log::Error(fmt::format("Animator on {}: no state \"{}\" in controller \"{}\"",
                               object().path(), state,
                               controller_ ? controller_->key : std::string("(none)")));
        return;
    }
    // Triggers already pending survive this and are tested against the new state at the next step.
    enter(index);
    Trace::Event("anim", {{"object", object().path()}, {"state", state}});
}

void Animator::SetTrigger(const std::string& trigger) {
    const int index = controller_ ? controller_->FindTrigger(trigger) : -1;
    if (index < 0) {
        Log::Error(fmt::format("Animator on {}: no trigger \"{}\" in controller \"{}\"",
                               object().path(), trigger,
                               controller_ ? controller_->key : std::string("(none)")));
        return;
    }
    // A trigger set twice before a step counts once.
    if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), index) ==
        pendingTriggers_.end())
        pendingTriggers_.push_back(index);
    Trace::Event("trigger", {{"object", object().path()}, {"trigger", trigger}});
}

void Animator::ResetTrigger(const std::string& trigger) {
    if (!controller_) return;
    // An unknown name gives a negative index, which is never queued, so nothing is erased.
    std::erase(pendingTriggers_, controller_->FindTrigger(trigger));
}

void Animator::Advance(float dt) {
    if (!controller_ || state_ < 0) return;
    if (!pendingTriggers_.empty()) {
        // The order of the definition decides, not the order in which triggers were set, and at
        // most one transition is taken per step.
        for (const AnimationTransition& t : controller_->transitions) {
            if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), t.trigger) ==
                pendingTriggers_.end())
                continue;
            if (!t.from.empty() && std::find(t.from.begin(), t.from.end(), state_) == t.from.end())
                continue;
            enter(t.to);
            break;
        }
        pendingTriggers_.clear();
    }
    const float step = dt * speed;
    // Looked up after the transition, so a state just entered gets this whole step.
    const AnimationState& s = controller_->states[size_t(state_)];
    time_ += step;
    if (applyRootMotion && (s.speed != 0.0f || s.yawRate != 0.0f)) applyRootMotionFor(s, step);
    // Time past the end is dropped: a 1 s state at 0.98 s with a 0.03 s step reaches 1.01 s, and
    // the next state starts at 0.
    if (!s.loop && time_ >= s.duration) enter(s.next >= 0 ? s.next : controller_->defaultState);
}

void Animator::applyRootMotionFor(const AnimationState& s, float dt) {
    Transform& t = transform();
    // Turns before moving, so the step below follows the new facing. At -240 degrees per second,
    // 0.05 s turns by -12 degrees. Normalizing stops rounding errors from building up over many
    // frames.
    if (s.yawRate != 0.0f) t.setRotation(glm::normalize(math::Yaw(s.yawRate * dt) * t.rotation()));
    if (s.speed != 0.0f) {
        const glm::vec3 dir = math::Normalize(math::Flatten(t.forward()));
        if (math::SqrLength(dir) > 0.0f)
            Physics::MoveCharacter(object(), dir * (s.speed * dt), &slide_);
    }
}

void Animator::LoadFields(Fields& f) {
    f.read("speed", speed);
    f.read("applyRootMotion", applyRootMotion);
    const nlohmann::json* def = f.raw("controller");
    if (!def) return;
    if (def->is_string()) {
        const std::string key = def->get<std::string>();
        auto c = AnimationControllers::Load(key);
        if (!c)
            f.error("controller",
                    fmt::format("no usable controller \"{}\" (animation/{}.json)", key, key));
        SetController(std::move(c));
    } else if (def->is_object()) {
        // A throw from Parse skips SetController, so the animator keeps the controller it had,
        // whereas an unusable key above leaves it with none.
        try {
            SetController(AnimationControllers::Parse(*def, f.file(), f.file()));
        } catch (const AnimationControllerError& e) {
            Log::Error(e.what());  // names the file and the place in the definition
        }
    } else {
        f.error("controller",
                "expected a controller key or an inline definition, found " + def->dump());
    }
}

void Animator::StepEnable() {
    // A second entry in the list would advance this animator twice per frame.
    if (registered_) return;
    registered_ = true;
    AnimationSystem::Get().Add(this);
}

void Animator::StepDisable() {
    // Like a fresh start when shown again: back to the default state, no pending triggers.
    if (registered_) AnimationSystem::Get().Remove(this);
    registered_ = false;
    pendingTriggers_.clear();
    if (controller_) enter(controller_->defaultState);
}

Animator::~Animator() {
    // The system would otherwise keep a dangling pointer to an animator destroyed while enabled.
    if (registered_) AnimationSystem::Get().Remove(this);
}

}  // namespace engine
