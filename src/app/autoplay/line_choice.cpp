/*
 * Maps an offered text back to its say row and picks between two like values.
 */
#include "app/autoplay/line_choice.h"

#include "data/csv_manager.h"
#include "platform/device/random.h"

namespace talkisle::app {

std::optional<int> SayIdOfLine(const std::string& text, const std::vector<int>& candidates) {
    SayCsv& say = CsvManager::Inst()->csvSay();
    // Candidates go first because rows can share a text, and the whole-table search would settle
    // for the lowest id. Ids outside the table are skipped before Get().
    for (int id : candidates)
        if (id >= 0 && id < say.TalkCount() && say.Get(id).Say() == text) return id;
    for (int id = 0; id < say.TalkCount(); ++id)
        if (say.Get(id).Say() == text) return id;
    return std::nullopt;
}

int ChooseLine(AutoplayMode mode, int firstLike, int secondLike) {
    if (mode == AutoplayMode::Random) return engine::Random::Range(0, 2);
    // Likes of 2 and 5 give 1; 3 and 3 give 0.
    return secondLike > firstLike ? 1 : 0;
}

std::vector<int> GreetingSayIds() {
    GreedingCsv& greetings = CsvManager::Inst()->csvGreeding();
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(greetings.TalkCount()));
    for (int row = 0; row < greetings.TalkCount(); ++row) ids.push_back(greetings.Get(row).SayID());
    return ids;
}

}  // namespace talkisle::app
