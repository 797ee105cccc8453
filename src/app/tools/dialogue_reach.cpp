/*
 * Walks the dialogue from the greetings with a work list, marking for each say row whether the
 * player can say it and whether the person can answer with it.
 */
#include "app/tools/dialogue_reach.h"

namespace talkisle::app {

DialogueReach::DialogueReach(const RecordedTables& t)
    : player_(t.size(kSay), 0), answer_(t.size(kSay), 0) {
    std::vector<int32_t> todo;  // player lines whose answers are still to follow
    auto sayPlayer = [&](int32_t id) {
        // Marking a line before queuing it lets it enter the list at most once, so dialogue that
        // loops back still ends.
        if (!t.Within(id, kSay) || player_[static_cast<size_t>(id)]) return;
        player_[static_cast<size_t>(id)] = 1;
        todo.push_back(id);
    };
    for (size_t r = 0; r < t.size(kGreeting); ++r) sayPlayer(t.Value(kGreeting, r, "greeding"));
    while (!todo.empty()) {
        const int32_t p = todo.back();
        todo.pop_back();
        if (!t.Within(p, kAnswer) || t.IsUnusedRow(kAnswer, static_cast<size_t>(p))) continue;
        for (const char* a : kTableColumns[kAnswer].ids) {
            const int32_t answer = t.Value(kAnswer, static_cast<size_t>(p), a);
            // A marked answer has had its follow-ups queued already, whichever player line led to
            // it first.
            if (!t.Within(answer, kSay) || answer_[static_cast<size_t>(answer)]) continue;
            answer_[static_cast<size_t>(answer)] = 1;
            if (!t.Within(answer, kQuestion) ||
                t.IsUnusedRow(kQuestion, static_cast<size_t>(answer)))
                continue;
            for (const char* q : kTableColumns[kQuestion].ids)
                sayPlayer(t.Value(kQuestion, static_cast<size_t>(answer), q));
        }
    }
}

}  // namespace talkisle::app
