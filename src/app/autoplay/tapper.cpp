/*
 * Holds one touch between two calls: Tap() presses and keeps the point, and the next Update()
 * releases there. Update() has to come first in a frame, or the press would end in the frame it
 * began.
 */
#include "app/autoplay/tapper.h"

#include "platform/input/pointer.h"
#include "platform/time/clock.h"

namespace talkisle::app {

void Tapper::Tap(glm::vec2 screen) {
    engine::Pointers::Press(engine::PointerDevice::Touch, screen);
    down_ = true;
    where_ = screen;
    lastTapTime_ = engine::Time::time();
}

bool Tapper::Update() {
    if (!down_) return false;
    engine::Pointers::Release(engine::PointerDevice::Touch, where_);
    down_ = false;
    return true;
}

double Tapper::SinceLastTap() const {
    return engine::Time::time() - lastTapTime_;
}

}  // namespace talkisle::app
