/*
 * Turns queued key presses and releases into a held flag and a pressed flag per key. The queue
 * functions append to one shared list, and Update, run in the frame loop's input phase, replays it
 * in order into the two arrays that Held, Pressed and Steering read. A queued key therefore
 * changes nothing for readers until the next Update.
 */
#include "platform/input/keyboard.h"

#include <array>
#include <glm/geometric.hpp>
#include <utility>
#include <vector>

#include "platform/time/frame_loop.h"

namespace engine {

namespace {

constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct KeyboardSystem : FrameSystem {
    struct Change {
        Key key;
        bool down;
    };
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> pressed{};
    std::vector<Change> queued;
    // Reset leaves this set, so the system is not added to the frame loop twice.
    bool registered = false;

    void Run(Phase) override { Keyboard::Update(); }
    void Reset() override {
        held = {};
        pressed = {};
        queued.clear();
    }
};

KeyboardSystem& sys() {
    static KeyboardSystem s;
    if (!s.registered) {
        s.registered = true;
        // With the pointers, before the UI and the game read input.
        FrameLoop::Add(Phase::Input, &s, -100);
    }
    return s;
}

size_t Index(Key key) {
    return static_cast<size_t>(key);
}

}  // namespace

void Keyboard::QueueDown(Key key) {
    // Count equals the array size, and Update indexes without a check, so it must not enter the
    // queue.
    if (key != Key::Count) sys().queued.push_back({key, true});
}

void Keyboard::QueueUp(Key key) {
    if (key != Key::Count) sys().queued.push_back({key, false});
}

void Keyboard::ReleaseAll() {
    for (size_t i = 0; i < kKeys; ++i)
        if (sys().held[i]) QueueUp(static_cast<Key>(i));
}

bool Keyboard::Held(Key key) {
    return key != Key::Count && sys().held[Index(key)];
}
bool Keyboard::Pressed(Key key) {
    return key != Key::Count && sys().pressed[Index(key)];
}

glm::vec2 Keyboard::Steering() {
    auto either = [](Key a, Key b) { return Held(a) || Held(b) ? 1.0f : 0.0f; };
    glm::vec2 v{either(Key::Right, Key::D) - either(Key::Left, Key::A),
                either(Key::Up, Key::W) - either(Key::Down, Key::S)};
    // Opposite keys cancel to 0. Right with Up gives (1, 1), length about 1.41, scaled to about
    // (0.71, 0.71); the comparison also keeps a zero vector from being divided by zero.
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

std::optional<Key> Keyboard::FromName(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> kNames[] = {
        {"left", Key::Left},   {"right", Key::Right},   {"up", Key::Up},    {"down", Key::Down},
        {"w", Key::W},         {"a", Key::A},           {"s", Key::S},      {"d", Key::D},
        {"enter", Key::Enter}, {"space", Key::Space},   {"1", Key::Digit1}, {"2", Key::Digit2},
        {"3", Key::Digit3},    {"escape", Key::Escape}, {"j", Key::J}};
    for (const auto& [n, key] : kNames)
        if (n == name) return key;
    return std::nullopt;
}

void Keyboard::Update() {
    KeyboardSystem& s = sys();
    s.pressed = {};
    for (const auto& c : s.queued) {
        // Tested before held changes, so a repeated down is no new press. Down then up in one
        // batch leaves pressed true and held false.
        if (c.down && !s.held[Index(c.key)]) s.pressed[Index(c.key)] = true;
        s.held[Index(c.key)] = c.down;
    }
    s.queued.clear();
}

void Keyboard::Reset() {
    sys().Reset();
}

}  // namespace engine
