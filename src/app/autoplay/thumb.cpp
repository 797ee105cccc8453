/*
 * Turns repeated steering calls into one press, then moves, then one release at the last position
 * sent.
 */
#include "app/autoplay/thumb.h"

#include "platform/input/pointer.h"

namespace talkisle::app {

void Thumb::Steer(glm::vec2 press, glm::vec2 to) {
    if (!down_) {
        engine::Pointers::Press(engine::PointerDevice::Touch, press);
        down_ = true;
        at_ = press;
        return;
    }
    // A thumb held still queues no further move events.
    if (to == at_) return;
    engine::Pointers::Move(engine::PointerDevice::Touch, to);
    at_ = to;
}

bool Thumb::Lift() {
    if (!down_) return false;
    engine::Pointers::Release(engine::PointerDevice::Touch, at_);
    down_ = false;
    return true;
}

}  // namespace talkisle::app
