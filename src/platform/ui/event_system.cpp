/*
 * Process feeds the frame's pointer events, in order, into one Press record per slot through
 * press, move and release. These find their receivers with Raycast and handlerFor and call them
 * through deliver. Handlers may destroy objects or move the focus, so the state holds Refs that
 * are checked again after each call. Typed text is handed out after the pointer events, so it goes
 * to the field that is focused by then.
 */
#include "platform/ui/event_system.h"

#include <glm/geometric.hpp>

#include "platform/scene/lifecycle.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {
constexpr float kDefaultDragThreshold = 10.0f;

// One press from start to end. release clears the held state but leaves consumed, which lets
// PressConsumed answer for a finished press until the next one replaces the record.
struct Press {
    bool down = false;
    bool consumed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<SceneObject> pressObj;  // got OnPointerDown (or handles clicks)
    Ref<SceneObject> dragObj;
    PointerEventData data;
};

struct State {
    Press press[2];
    Ref<InputField> focused;
    float dragThreshold = kDefaultDragThreshold;
    int64_t processedFrame = -2;
};
State& state() {
    static State s;
    return s;
}
Press& pressOf(PointerDevice d) {
    return state().press[d == PointerDevice::Mouse ? 0 : 1];
}

// Top-most first: children last to first, then the object's own graphics last to first.
Graphic* raycastIn(SceneObject& o, const RectPlacement& parent, Rect clip, bool isRoot,
                   glm::vec2 pt, float factor) {
    // An inactive or dying object hides its whole subtree from the pointer.
    if (!o.activeSelf() || o.destroyPending()) return nullptr;
    RectPlacement p = parent;
    RectTransform* rt = o.GetComponent<RectTransform>();
    // The root's placement comes ready from the canvas; placing it again would shift the whole
    // tree.
    if (!isRoot && rt) p = rt->PlaceIn(parent);
    const Rect c = p.canvasRect();
    // The point and the clip are in screen pixels, while the placement is in canvas units.
    const Rect screen(c.x * factor, c.y * factor, c.width * factor, c.height * factor);
    // Unless clipsChildren is set, children can be hit outside this object's rectangle, so they
    // are searched even when the point misses it.
    const Rect childClip = rt && rt->clipsChildren ? clip.Intersect(screen) : clip;
    if (childClip.Contains(pt)) {
        const auto& kids = o.children();
        for (size_t i = kids.size(); i-- > 0;)
            if (Graphic* g = raycastIn(*kids[i], p, childClip, false, pt, factor)) return g;
    }
    if (clip.Contains(pt) && screen.Contains(pt)) {
        const auto& comps = o.components();
        for (size_t i = comps.size(); i-- > 0;) {
            auto* g = dynamic_cast<Graphic*>(comps[i].get());
            if (g && g->enabled() && g->raycastTarget) return g;
        }
    }
    return nullptr;
}

// Finds the nearest object, from o upwards, with an active handler of type I: a press on a plain
// label inside a Button reaches the Button. A null o gives null.
template <class I>
SceneObject* handlerFor(SceneObject* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// Calls `fn` on every enabled component of `obj` implementing I.
template <class I, class F>
void deliver(const Ref<SceneObject>& obj, F&& fn) {
    if (!obj) return;
    SceneObject& o = *obj;
    // A handler may add or remove components or destroy the object, so the size and obj are read
    // again on each pass.
    for (size_t i = 0; obj && i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        I* h = dynamic_cast<I*>(c);
        if (!h || !c->isActiveAndEnabled()) continue;
        Ref<Component> alive(c);
        Lifecycle::Guarded(*c, "pointer handler", [&] { fn(*h); });
        // Once the called component is gone, the index can no longer be relied on.
        if (!alive) break;
    }
}

bool usesThreshold(SceneObject& o) {
    // The first drag handler on the object decides for all of them.
    for (const auto& c : o.components())
        if (auto* d = dynamic_cast<IDragHandler*>(c.get())) return d->UseDragThreshold();
    return true;
}

void move(Press& p, glm::vec2 pos) {
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    if (!p.dragObj) return;
    if (!p.dragging) {
        // Measured from the press point, so small moves add up: with a threshold of 10, two moves
        // of 6 pixels the same way start the drag on the second, whose delta is still 6.
        const bool far = glm::distance(pos, p.data.pressPosition) >= state().dragThreshold;
        if (usesThreshold(*p.dragObj) && !far) return;
        p.dragging = p.data.dragging = true;
        deliver<IDragHandler>(p.dragObj, [&](IDragHandler& h) { h.OnBeginDrag(p.data); });
        if (p.pressObj != p.dragObj) {
            // Another object took the drag: the press ends without a click.
            deliver<IPointerUpHandler>(p.pressObj,
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.pressObj.reset();
            p.eligibleForClick = false;
        }
    }
    if (p.data.delta != glm::vec2(0.0f))
        deliver<IDragHandler>(p.dragObj, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void press(Press& p, PointerDevice device, glm::vec2 pos) {
    Graphic* hit = EventSystem::Raycast(pos);
    SceneObject* target = hit ? &hit->object() : nullptr;
    p = Press{};
    p.down = true;
    // Any hit counts, even when no handler takes the press.
    p.consumed = hit != nullptr;
    p.eligibleForClick = true;
    p.data.device = device;
    p.data.position = p.data.pressPosition = pos;
    p.data.pressTime = Time::time();
    p.data.pressTarget = target;

    SceneObject* clickObj = handlerFor<IPointerClickHandler>(target);
    // A press anywhere but on the focused field ends its editing.
    InputField* focused = EventSystem::Focused();
    // Comparing the click handler's object keeps the focus when the press lands on a child of the
    // field. This runs before OnPointerDown, so a focus set by that handler stays.
    if (focused && clickObj != &focused->object()) EventSystem::SetFocus(nullptr);

    SceneObject* downObj = handlerFor<IPointerDownHandler>(target);
    // release clicks only if the click handler's object is this one, so a child that takes the
    // down event itself keeps the click from its parent.
    p.pressObj = downObj ? downObj : clickObj;
    p.dragObj = handlerFor<IDragHandler>(target);
    if (downObj)
        deliver<IPointerDownHandler>(p.pressObj,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void release(Press& p, glm::vec2 pos) {
    // The release point counts as a last move and may itself start a drag.
    if (pos != p.data.position) move(p, pos);
    p.data.delta = glm::vec2(0.0f);
    deliver<IPointerUpHandler>(p.pressObj, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    // OnPointerUp may have destroyed the object, so the Ref is tested again. The new raycast drops
    // the click when the pointer has left the object.
    if (p.pressObj && p.eligibleForClick) {
        Graphic* hit = EventSystem::Raycast(pos);
        SceneObject* clickObj = handlerFor<IPointerClickHandler>(hit ? &hit->object() : nullptr);
        if (clickObj && clickObj == p.pressObj.get())
            deliver<IPointerClickHandler>(
                p.pressObj, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    if (p.dragging) deliver<IDragHandler>(p.dragObj, [&](IDragHandler& h) { h.OnEndDrag(p.data); });
    // Cleared last, so OnEndDrag still sees data.dragging set.
    p.down = p.dragging = p.data.dragging = false;
    p.pressObj.reset();
    p.dragObj.reset();
}
}  // namespace

Graphic* EventSystem::Raycast(glm::vec2 pt) {
    const auto& canvases = UiSystem::Canvases();
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        // A nested canvas is reached through its root's tree, with the right placement and clip.
        if (!c->isRootCanvas()) continue;
        const glm::vec2 size = c->size() * c->scaleFactor();
        const RectPlacement root = c->rootPlacement();
        if (Graphic* g = raycastIn(c->object(), root, Rect(0, 0, size.x, size.y), true, pt,
                                   c->scaleFactor()))
            return g;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(PointerDevice device) {
    return IsOverUI(Pointers::Get(device).position);
}

bool EventSystem::PressConsumed(PointerDevice device) {
    State& s = state();
    if (s.processedFrame != Time::frameCount()) {
        // Asked before this frame's events were handled: judge a new press directly.
        const auto& events = Pointers::FrameEvents();
        // Runs from the newest event back, so the latest press decides. With no press this frame,
        // the stored record answers.
        for (size_t i = events.size(); i-- > 0;)
            if (events[i].device == device && events[i].kind == PointerEvent::Kind::Press)
                return IsOverUI(events[i].position);
    }
    return pressOf(device).consumed;
}

float EventSystem::dragThreshold() {
    return state().dragThreshold;
}
void EventSystem::SetDragThreshold(float pixels) {
    state().dragThreshold = pixels;
}

InputField* EventSystem::Focused() {
    return state().focused.get();
}

void EventSystem::SetFocus(InputField* field) {
    State& s = state();
    if (s.focused.get() == field) return;
    Ref<InputField> old = s.focused;
    // Set before the callbacks so that they see the new focus. The old field's callback may call
    // SetFocus itself, so the new field is told only if it still holds the focus.
    s.focused = field;
    if (old) old->FocusChanged(false);
    if (field && s.focused.get() == field) field->FocusChanged(true);
}

void EventSystem::Process() {
    State& s = state();
    // Marked before the events are handled, so a handler that asks PressConsumed gets the stored
    // record.
    s.processedFrame = Time::frameCount();
    for (const PointerEvent& e : Pointers::FrameEvents()) {
        Press& p = pressOf(e.device);
        switch (e.kind) {
            case PointerEvent::Kind::Press:
                // A second press in the same slot is ignored until the first is released.
                if (!p.down) press(p, e.device, e.position);
                break;
            case PointerEvent::Kind::Move:
                if (p.down) move(p, e.position);
                break;
            case PointerEvent::Kind::Release:
                if (p.down) release(p, e.position);
                break;
        }
    }
    auto& text = TextInput::Pending();
    // The focus is looked up for each event, since handling one may move it.
    for (size_t i = 0; i < text.size(); ++i)
        if (InputField* f = s.focused.get()) f->ProcessTextEvent(text[i]);
    // Text typed with no field focused is dropped, not kept for a later one.
    text.clear();
}

void EventSystem::Reset() {
    State& s = state();
    s.press[0] = s.press[1] = Press{};
    // Drops the focus without calling FocusChanged.
    s.focused.reset();
    s.dragThreshold = kDefaultDragThreshold;
    s.processedFrame = -2;
    TextInput::Reset();
}

}  // namespace engine
