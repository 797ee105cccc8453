// Which say rows the greetings lead to: a greeting is a player line, a player line's answer
// row names the person's answers, an answer's question row the player's next lines, and so on.
// A line can be both, so a line reached one way is still followed the other way.
#pragma once

#include <cstdint>
#include <vector>

#include "app/tools/recorded_tables.h"

namespace talkisle::app {

class DialogueReach {
  public:
    explicit DialogueReach(const RecordedTables& tables);

    bool reached(int32_t id) const { return asPlayer(id) || asAnswer(id); }
    // Reached as a line the player says (a greeting or an offered line).
    bool asPlayer(int32_t id) const { return Flag(player_, id); }
    // Reached as a line the person answers with.
    bool asAnswer(int32_t id) const { return Flag(answer_, id); }

  private:
    static bool Flag(const std::vector<char>& flags, int32_t id) {
        return id >= 0 && static_cast<size_t>(id) < flags.size() && flags[static_cast<size_t>(id)];
    }

    std::vector<char> player_;
    std::vector<char> answer_;
};

}  // namespace talkisle::app
