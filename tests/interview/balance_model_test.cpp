// The interview model of `talkisle balance` against the real game: a real interview on the
// headless engine, its lines picked by the model's player, must offer, answer, like, decide
// and reward exactly as the model's rules say at every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/tools/balance/interview_model.h"
#include "interview_fixture.h"
#include "platform/assets/asset_root.h"
#include "platform/device/random.h"

namespace {

using talkisle::app::BalancePlayer;
using talkisle::app::GameTables;
using talkisle::app::InterviewRules;
using talkisle::app::Strategy;

// One run of the comparison. The seed fixes the game's random draws and also selects the starting
// liking.
struct ModelCase {
    Strategy strategy;
    uint64_t seed;
};
// GoogleTest finds this by its name and argument type, and failures then show the strategy and
// seed instead of raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << talkisle::app::StrategyName(c.strategy) << " seed " << c.seed;
}

// The parameter comes in through WithParamInterface because the base fixture is already a test
// class.
class BalanceModelTest : public InterviewFixture, public ::testing::WithParamInterface<ModelCase> {
  protected:
    Tables tables() const { return Tables{*csv}; }
    static bool Shown(engine::Button* b) { return b && b->object().activeSelf(); }
    // Two different ids of a row, in row order, as the picker offers them.
    static bool OneOfThePairs(const std::vector<int>& row, int first, int second) {
        // With j after i, a row of three allows the positions (0,1), (0,2) and (1,2). A reversed
        // pair or the same position twice is refused.
        for (size_t i = 0; i < row.size(); ++i)
            for (size_t j = i + 1; j < row.size(); ++j)
                if (row[i] == first && row[j] == second) return true;
        return false;
    }
    // Inactive labels are searched too. The text is empty both before the result exists and before
    // its label is filled in, so a caller can simply poll until it is not.
    std::string ResultText() {
        InterviewResult* r = InterviewResult::Inst();
        if (!r) return "";
        for (auto* label : r->object().GetComponentsInChildren<engine::Label>(true))
            if (label->text().starts_with("You got")) return label->text();
        return "";
    }
};

TEST_P(BalanceModelTest, PlaysByTheGamesRules) {
    const GameTables model(engine::AssetRoot::Get());
    const InterviewRules rules(model);
    // Seeded before the interview opens, because the first picker already draws its lines.
    engine::Random::Seed(GetParam().seed);
    // The remainder runs through 0, 1 and 2, so the three seeds of each strategy cover three
    // different starting likings.
    int liking = InterviewRules::kFirstLikingMin + static_cast<int>(GetParam().seed % 3);
    ASSERT_NE(StartInterview(static_cast<float>(liking)), nullptr);
    BalancePlayer player(GetParam().strategy);

    int answer = -1;
    // Left only when the player picks the final question or an assertion fails.
    for (int picker = 1;; ++picker) {
        // RunUntil gives -1 on a timeout, so a positive time means the picker did open.
        ASSERT_GT(RunUntil([] { return SelectTalk::Inst() != nullptr; }), 0.0);
        Frame();
        const auto& buttons = SelectTalk::Inst()->BtnList;
        ASSERT_GE(buttons.size(), 3u);
        const bool finalOffered = Shown(buttons[2].get());
        EXPECT_EQ(finalOffered, picker >= InterviewRules::kFinalFromPicker) << "picker " << picker;
        // Greetings open the talk; every later picker draws from the questions that belong to the
        // person's last answer, which is why answer is carried from round to round.
        const std::vector<int> candidates =
            picker == 1 ? tables().Greetings() : tables().Questions(answer);
        const int first = tables().IdOf(ButtonText(buttons[0].get()), candidates);
        const int second = tables().IdOf(ButtonText(buttons[1].get()), candidates);
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        if (picker == 1) {
            const auto g = tables().Greetings();
            // Greetings need only be in table order, and the same one may appear twice. Questions
            // must come from two different places in their row.
            EXPECT_LE(std::find(g.begin(), g.end(), first), std::find(g.begin(), g.end(), second));
        } else {
            EXPECT_TRUE(OneOfThePairs(candidates, first, second)) << first << ", " << second;
        }

        // The player decides from the model's liking and the model's value for each line, not from
        // the game's own state.
        const int choice = player.Pick(finalOffered, liking, rules.Like(first), rules.Like(second));
        // Counted before the tap, because a pick adds two bubbles, the chosen line and its answer,
        // and the wait below looks for exactly that growth.
        const size_t before = Bubbles().size();
        Tap(buttons[static_cast<size_t>(choice)].get());
        // The final question is not scored as a line, so the loop ends before the liking is
        // updated.
        if (choice == BalancePlayer::kFinalChoice) break;
        const int line = choice == 0 ? first : second;
        liking = rules.Said(liking, line);
        ASSERT_GT(RunUntil([&] { return Bubbles().size() == before + 2; }), 0.0);
        // The model counts in whole numbers, which a float holds exactly, so plain equality is
        // right here.
        EXPECT_EQ(npc->likeable(), static_cast<float>(liking));
        // The newest bubble is the answer. Its id must be one of the three listed for the line
        // just said, and it selects the next round's questions.
        answer = tables().IdOf(Bubbles().back().text, tables().Answers(line));
        ASSERT_GE(answer, 0) << Bubbles().back().text;
    }

    ASSERT_GT(RunUntil([this] { return !ResultText().empty(); }), 0.0);
    const auto jobs = tables().Jobs();
    // The person's last bubble is the decision: it is the text of a job if one was offered, and
    // something else on a refusal.
    const bool namedJob = std::find(jobs.begin(), jobs.end(), Bubbles().back().text) != jobs.end();
    EXPECT_EQ(namedJob, InterviewRules::NamesJob(liking)) << "liking " << liking;
    std::smatch likes;
    // Kept in a variable because the match results point into the string and are read after the
    // search.
    const std::string text = ResultText();
    ASSERT_TRUE(std::regex_search(text, likes, std::regex(R"(You got (\d+) like)"))) << text;
    EXPECT_EQ(std::stoi(likes[1]), InterviewRules::Stars(liking)) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, BalanceModelTest,
    ::testing::Values(ModelCase{Strategy::Smart, 1}, ModelCase{Strategy::Smart, 2},
                      ModelCase{Strategy::Smart, 3}, ModelCase{Strategy::Random, 4},
                      ModelCase{Strategy::Random, 5}, ModelCase{Strategy::Random, 6},
                      ModelCase{Strategy::Naive, 7}, ModelCase{Strategy::Naive, 8},
                      ModelCase{Strategy::Naive, 9}));

// A liking of 4 is exactly 0.4 and a refusal; 5 names a job.
TEST(BalanceModelRules, TheFinalDecisionTurnsBetweenFourAndFive) {
    // These rules are static, so the boundary is checked without tables or a running engine.
    EXPECT_FALSE(InterviewRules::NamesJob(4));
    EXPECT_TRUE(InterviewRules::NamesJob(5));
}

}  // namespace
