/*
 * Replays queued mouse and touch events once per frame into a separate state for each device.
 * Update clears the per-frame fields, makes the queue the current frame's event list and applies
 * it in order, so FrameEvents and the device states describe the same batch. Everything lives in
 * the one PointerSystem that sys() registers on first use.
 */
#include "platform/input/pointer.h"

#include "platform/device/trace.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"

namespace engine {

namespace {
struct PointerSystem : FrameSystem {
    PointerState mouse, touch;
    PointerDevice last = PointerDevice::Mouse;
    std::vector<PointerEvent> queued, frame;
    bool registered = false;

    void Run(Phase) override { Pointers::Update(); }
    void Reset() override {
        // The registered flag must survive a reset, or the next sys() call would add the system to
        // the frame loop twice. The last used device is also kept.
        mouse = touch = {};
        queued.clear();
        frame.clear();
    }
};

PointerSystem& sys() {
    static PointerSystem s;
    if (!s.registered) {
        s.registered = true;
        FrameLoop::Add(Phase::Input, &s, -100);
    }
    return s;
}

const char* phaseName(PointerEvent::Kind k) {
    switch (k) {
        case PointerEvent::Kind::Press:
            return "press";
        case PointerEvent::Kind::Move:
            return "move";
        default:
            return "release";
    }
}
}  // namespace

void Pointers::Queue(const PointerEvent& e) {
    sys().queued.push_back(e);
}
const PointerState& Pointers::Mouse() {
    return sys().mouse;
}
const PointerState& Pointers::Touch() {
    return sys().touch;
}
PointerDevice Pointers::LastUsed() {
    return sys().last;
}
const std::vector<PointerEvent>& Pointers::FrameEvents() {
    return sys().frame;
}

void Pointers::Update() {
    PointerSystem& s = sys();
    for (PointerState* st : {&s.mouse, &s.touch}) {
        st->pressedThisFrame = st->releasedThisFrame = false;
        st->delta = glm::vec2(0.0f);
    }
    // Events queued from here on wait for the next update, and the previous frame's list is
    // dropped.
    s.frame.swap(s.queued);
    s.queued.clear();
    for (const PointerEvent& e : s.frame) {
        PointerState& st = e.device == PointerDevice::Mouse ? s.mouse : s.touch;
        // Sums the steps of the frame: moving from x 10 to 14 and then 20 gives 4 + 6 = 10.
        st.delta += e.position - st.position;
        st.position = e.position;
        s.last = e.device;
        // A second press while down keeps the first pressTime. A press and release in one batch
        // set both frame flags and leave pressed false.
        if (e.kind == PointerEvent::Kind::Press && !st.pressed) {
            st.pressed = true;
            st.pressedThisFrame = true;
            st.pressTime = Time::time();
        } else if (e.kind == PointerEvent::Kind::Release && st.pressed) {
            st.pressed = false;
            st.releasedThisFrame = true;
        }
        if (e.kind != PointerEvent::Kind::Move)
            Trace::Event("touch",
                         {{"x", e.position.x}, {"y", e.position.y}, {"phase", phaseName(e.kind)}});
    }
}

void Pointers::Reset() {
    sys().Reset();
}

}  // namespace engine
