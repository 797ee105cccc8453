/*
 * Holds one process-wide queue of text and key events in arrival order, which producers append to
 * and the consumer reads and empties through the reference from Pending.
 */
#include "platform/ui/text_input.h"

#include "platform/ui/event_system.h"

namespace engine {

namespace {
std::vector<TextEvent>& pending() {
    static std::vector<TextEvent> p;
    return p;
}
}  // namespace

// Empty text adds no event.
void TextInput::QueueText(std::string_view utf8) {
    if (utf8.empty()) return;
    pending().push_back({TextEvent::Kind::Text, std::string(utf8)});
}

void TextInput::QueueKey(TextEvent::Kind key) {
    pending().push_back({key, {}});
}

bool TextInput::Wanted() {
    return EventSystem::Focused() != nullptr;
}

std::vector<TextEvent>& TextInput::Pending() {
    return pending();
}

void TextInput::Reset() {
    pending().clear();
}

}  // namespace engine
