/*
 * Models an interview without scenes or windows: a player is offered two lines, says one, hears an
 * answer and is offered the next two, until it asks for the result. The rules read the tables and
 * hold no running state; liking lives in the record and the count of lines said in the player.
 * Chance comes from the shared random generator, so a seed replays an interview only while the
 * order of draws stays the same.
 */
#include "app/tools/balance/interview_model.h"

#include <algorithm>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/line_choice.h"
#include "app/tools/scoped_asset_root.h"
#include "core/g_csv_manager.h"
#include "core/tq_config.h"
#include "game/interview_result.h"
#include "platform/device/random.h"

namespace talkisle::app {

GameTables::GameTables(const std::filesystem::path& root) {
    ScopedAssetRoot scoped(root);
    GCSVManager manager;
    manager.Add(say, "Data/interview - dSay");
    manager.Add(question, "Data/interview - dQuestion");
    manager.Add(answer, "Data/interview - dAnswer");
    manager.Add(job, "Data/interview - dJob");
    manager.Add(greeting, "Data/interview - dGreeding");
    while (manager.Load()) {
    }
}

int InterviewRules::FirstLiking() const {
    return engine::Random::Range(kFirstLikingMin, kFirstLikingMax + 1);
}

std::array<int32_t, 2> InterviewRules::OfferGreetings() const {
    // The picker's selection sampling over the greeting rows, walked from the last row.
    std::array<int32_t, 2> rows{0, 0};
    int needed = 2;
    // With 5 rows the last is taken with chance 2/5, the one before with 2/4 or, after a hit, 1/4.
    // Once as many rows are left as are needed the chance is 1, so two different rows are found
    // whenever there are two. A single row is offered twice.
    for (int left = t_.greeting.TalkCount(); left >= 1 && needed > 0; --left) {
        if (engine::Random::Value() <= static_cast<float>(needed) / static_cast<float>(left))
            rows[static_cast<size_t>(--needed)] = left - 1;
    }
    return {t_.greeting.Get(rows[0]).SayID(), t_.greeting.Get(rows[1]).SayID()};
}

int InterviewRules::Said(int liking, int32_t line) const {
    const auto max = static_cast<int>(TQConfig::MaxLikeable);
    return std::clamp(liking + Like(line), 0, max);
}

bool InterviewRules::NamesJob(int liking) {
    // Strictly above: a share of exactly kSuccessMin names no job.
    return kSuccessMin < static_cast<float>(liking) / TQConfig::MaxLikeable;
}

int InterviewRules::Stars(int liking) {
    return InterviewResult::LikesFor(static_cast<float>(liking) / TQConfig::MaxLikeable);
}

const char* StrategyName(Strategy s) {
    switch (s) {
        case Strategy::Smart:
            return "smart";
        case Strategy::Random:
            return "random";
        case Strategy::Naive:
            return "naive";
    }
    return "";
}

// A naive player fixes its asking point here, whatever the liking becomes. The lowest draw asks at
// the first picker that offers the final choice, when kFinalFromPicker - 1 lines have been said.
BalancePlayer::BalancePlayer(Strategy strategy) : strategy_(strategy) {
    if (strategy_ == Strategy::Naive)
        askAfter_ =
            engine::Random::Range(InterviewRules::kFinalFromPicker - 1, Autoplay::kMaxLines + 1);
}

int BalancePlayer::Pick(bool finalOffered, int liking, int firstLike, int secondLike) {
    if (finalOffered) {
        const bool ask = strategy_ == Strategy::Naive
                             ? linesSaid_ >= askAfter_
                             : static_cast<float>(liking) > Autoplay::kConfidentLiking ||
                                   linesSaid_ >= Autoplay::kMaxLines;
        if (ask) return kFinalChoice;
    }
    ++linesSaid_;
    // Naive picks its lines as Random does and differs only in when it asks.
    return ChooseLine(strategy_ == Strategy::Smart ? AutoplayMode::Smart : AutoplayMode::Random,
                      firstLike, secondLike);
}

InterviewRecord PlayInterview(const InterviewRules& rules, Strategy strategy) {
    InterviewRecord r;
    r.firstLiking = r.liking = rules.FirstLiking();
    BalancePlayer player(strategy);
    std::array<int32_t, 2> offered = rules.OfferGreetings();
    for (;;) {
        // The picker that ends the interview counts too, so there is one more picker than lines
        // said.
        ++r.pickers;
        const int first = rules.Like(offered[0]), second = rules.Like(offered[1]);
        if ((first > 0 && second < 0) || (first < 0 && second > 0)) ++r.niceAndRude;
        const int choice =
            player.Pick(r.pickers >= InterviewRules::kFinalFromPicker, r.liking, first, second);
        if (choice == BalancePlayer::kFinalChoice) break;
        const int32_t line = offered[static_cast<size_t>(choice)];
        r.said.push_back(line);
        r.liking = rules.Said(r.liking, line);
        const int32_t answer = rules.Answer(line);
        r.heard.push_back(answer);
        offered = rules.Offer(answer);
    }
    r.namedJob = InterviewRules::NamesJob(r.liking);
    r.stars = InterviewRules::Stars(r.liking);
    return r;
}

}  // namespace talkisle::app
