// One interview played over the dialogue tables without the engine, for `talkisle balance`:
// the game's own records draw the answers and the offered lines, the game's own result
// rounding gives the stars, and the bot's own choice picks the lines. What the game keeps in
// its components (the person's first liking, the greeting draw, the final decision) is written
// here once; the interview tests check it against the real game.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/answer_csv.h"
#include "data/greeding_csv.h"
#include "data/job_csv.h"
#include "data/question_csv.h"
#include "data/say_csv.h"

namespace talkisle::app {

// The five tables read by the game's loader from an asset root; read-only afterwards, so any
// number of threads may play over them.
struct GameTables {
    explicit GameTables(const std::filesystem::path& root);

    SayCsv say;
    QuestionCsv question;
    AnswerCsv answer;
    JobCsv job;
    GreedingCsv greeting;
};

// The rules of one interview. Every draw comes from engine::Random, as in the game.
class InterviewRules {
  public:
    // The person's liking when the interview starts: 3, 4 or 5.
    static constexpr int kFirstLikingMin = 3;
    static constexpr int kFirstLikingMax = 5;
    // The final question names a job when liking / 10 is above this.
    static constexpr float kSuccessMin = 0.4f;

    explicit InterviewRules(const GameTables& tables) : t_(tables) {}

    int FirstLiking() const;
    // The two greetings the first picker offers (say ids), lower greeting row first.
    std::array<int32_t, 2> OfferGreetings() const;
    // The liking after the player says `line`: its like value added, kept within 0..10.
    int Said(int liking, int32_t line) const;
    // The person's answer to `line`, and the two lines offered after an answer.
    int32_t Answer(int32_t line) const { return t_.answer.Get(line).RndAnswer(); }
    std::array<int32_t, 2> Offer(int32_t answer) const {
        return t_.question.Get(answer).ChooseQuestion();
    }
    int Like(int32_t line) const { return t_.say.Get(line).nLike(); }

    static bool NamesJob(int liking);
    static int Stars(int liking);
    // The final question is offered from this picker of an interview on (1 = the greeting).
    static constexpr int kFinalFromPicker = 3;

  private:
    const GameTables& t_;
};

enum class Strategy { Smart, Random, Naive };
inline constexpr std::array<Strategy, 3> kStrategies = {Strategy::Smart, Strategy::Random,
                                                        Strategy::Naive};
const char* StrategyName(Strategy s);

// How a kind of player picks: smart takes the line the person likes more and asks the final
// question once the liking is above 4 (or after six lines), as the smart bot does; random
// picks either line and asks the same way, as the random bot does; naive picks either line
// and asks at a moment drawn at the start, after 2 to 6 lines, whatever the liking.
class BalancePlayer {
  public:
    static constexpr int kFinalChoice = 2;

    explicit BalancePlayer(Strategy strategy);
    // 0 or 1 for an offered line, kFinalChoice for the final question (only when offered).
    int Pick(bool finalOffered, int liking, int firstLike, int secondLike);

  private:
    Strategy strategy_;
    int linesSaid_ = 0;
    int askAfter_ = 0;  // naive: lines to say before the final question
};

struct InterviewRecord {
    int firstLiking = 0;
    int liking = 0;  // at the end
    bool namedJob = false;
    int stars = 0;
    int pickers = 0;
    int niceAndRude = 0;         // pickers offering one nice line and one rude line
    std::vector<int32_t> said;   // the player's lines, greeting first
    std::vector<int32_t> heard;  // the person's answers, one per line
    int turns() const { return static_cast<int>(said.size()); }
};

// Plays one interview from engine::Random as it stands.
InterviewRecord PlayInterview(const InterviewRules& rules, Strategy strategy);

}  // namespace talkisle::app
