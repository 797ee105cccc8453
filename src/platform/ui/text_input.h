// Text entry: the window backend queues typed text and editing keys here; the event system
// hands them to the focused input field in the input phase (and drops them when no field has
// focus). `Wanted()` tells the backend to switch its text input (on-screen keyboard) on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextEvent {
    enum class Kind { Text, Backspace, Submit, Cancel };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8, for Kind::Text
};

class TextInput {
  public:
    static void QueueText(std::string_view utf8);
    static void QueueKey(TextEvent::Kind key);
    // True while an input field has focus.
    static bool Wanted();

    // The event system's side.
    static std::vector<TextEvent>& Pending();
    static void Reset();
};

}  // namespace engine
