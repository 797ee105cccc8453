// Dialogue records: debug texts and the random choices the interview makes on them.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "data/answer_data.h"
#include "data/greeding_data.h"
#include "data/job_data.h"
#include "data/question_data.h"
#include "data/say_data.h"
#include "platform/device/random.h"
#include "test_support/engine_fixture.h"

namespace {

// Fills dialogue records through their setters and checks the debug text and the random picks made
// from their three id fields. Most of the pick tests replace the random source, either the
// whole-number range or the fractional value, to make the outcome exact. The last one counts real
// draws, so a replacement must not outlive the test that set it.
class RecordsTest : public EngineFixture {
  protected:
    // Index is left unset here; a test that prints the record sets it itself.
    static QuestionData Question(int q1, int q2, int q3) {
        QuestionData q;
        q.Q1(q1);
        q.Q2(q2);
        q.Q3(q3);
        return q;
    }
    static AnswerData Answer(int a1, int a2, int a3) {
        AnswerData a;
        a.A1(a1);
        a.A2(a2);
        a.A3(a3);
        return a;
    }
};

TEST_F(RecordsTest, ToStringFormats) {
    SayData say;
    say.Index(3);
    say.Say("Hi");
    say.nLike(-1);
    EXPECT_EQ(say.ToString(), "<Color=green>[Say-3] Say: Hi, Like: -1</color>");

    QuestionData q = Question(4, 9, 12);
    q.Index(2);
    EXPECT_EQ(q.ToString(), "<Color=green>[Question-2] Q1: 4 Q2: 9 Q3: 12</color>");

    AnswerData a = Answer(1, 2, 3);
    a.Index(7);
    EXPECT_EQ(a.ToString(), "<Color=green>[Answer-7] A1: 1 A2: 2 A3: 3</color>");

    JobData job;
    job.Index(5);
    job.stJob("I fix boats.");
    EXPECT_EQ(job.ToString(), "<Color=green>[Job-5] Say: I fix boats.</color>");

    GreedingData g;
    g.Index(1);
    g.SayID(40);
    EXPECT_EQ(g.ToString(), "<Color=green>[Greeding-1] Say: 40</color>");
}

TEST_F(RecordsTest, RandomAnswerAndQuestionIndexTheFieldsInOrder) {
    // The range is asked for as 0 to 3 with 3 excluded, one number per field. The static counter
    // runs on across calls, so six draws give 0, 1, 2, 0, 1, 2: the three answers, then the three
    // questions.
    engine::Random::OverrideRange([](int min, int max) {
        EXPECT_EQ(min, 0);
        EXPECT_EQ(max, 3);
        static int next = 0;
        return next++ % 3;
    });
    const AnswerData a = Answer(10, 20, 30);
    const QuestionData q = Question(40, 50, 60);
    std::vector<int> got;
    for (int i = 0; i < 3; ++i) got.push_back(a.RndAnswer());
    for (int i = 0; i < 3; ++i) got.push_back(q.RndQuestion());
    EXPECT_EQ(got, (std::vector<int>{10, 20, 30, 40, 50, 60}));
}

// Uses the real random source, since any of the three fields gives the same id.
TEST_F(RecordsTest, RandomAnswerOfEqualFieldsIsThatId) {
    const AnswerData a = Answer(7, 7, 7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.RndAnswer(), 7);
}

TEST_F(RecordsTest, ChooseQuestionTakesTheFirstTwoWhenEveryDrawIsOne) {
    engine::Random::OverrideValue([] { return 1.0f; });
    EXPECT_EQ(Question(4, 9, 12).ChooseQuestion(), (std::array<int32_t, 2>{4, 9}));
}

// The opposite extreme to the test above: the first field is passed over, and the pick must still
// return two ids, so it takes 9 and 12.
TEST_F(RecordsTest, ChooseQuestionTakesTheLastTwoWhenEveryDrawIsZero) {
    engine::Random::OverrideValue([] { return 0.0f; });
    EXPECT_EQ(Question(4, 9, 12).ChooseQuestion(), (std::array<int32_t, 2>{9, 12}));
}

TEST_F(RecordsTest, ChooseQuestionDrawsEachPairInRowOrderAboutAThirdOfTheTime) {
    const QuestionData q = Question(4, 9, 12);
    std::map<std::array<int32_t, 2>, int> seen;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) ++seen[q.ChooseQuestion()];
    // The pair is an ordered key, so {9, 4} or {4, 4} would add a fourth entry. Exactly three keys
    // means no pair is reversed and no field is taken twice.
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& pair : {std::array<int32_t, 2>{4, 9}, {4, 12}, {9, 12}}) {
        ASSERT_TRUE(seen.count(pair)) << pair[0] << "," << pair[1];
        // Each pair is expected 10000 times with a margin of 600. The standard deviation is about
        // 82, so chance alone will practically never fail this.
        EXPECT_NEAR(seen[pair], kDraws / 3, kDraws / 50);
    }
}

}  // namespace
