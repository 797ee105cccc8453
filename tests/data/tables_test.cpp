// The five dialogue tables: records by position, columns they read, lookups outside a table.
#include <gtest/gtest.h>

#include "data/answer_csv.h"
#include "data/greeding_csv.h"
#include "data/job_csv.h"
#include "data/question_csv.h"
#include "data/say_csv.h"

namespace {

// An empty line and a line of three spaces stand between the records, and neither takes a
// position. The records therefore sit at 0, 1 and 2, although their index cells read 10, 7 and 99.
// Get takes the position, while Index returns the cell.
TEST(DialogueTables, PositionsCountNonEmptyDataRowsInFileOrderWhateverTheIndexColumn) {
    SayCsv say;
    say.LoadString("index,talk,like\n10,Hello!,2\n\n   \n7,Nice hat!,1\n99,Go away.,-3\n");
    ASSERT_EQ(say.TalkCount(), 3);
    EXPECT_EQ(say.Get(2).Index(), 99);
    EXPECT_EQ(say.Get(2).Say(), "Go away.");
    EXPECT_EQ(say.Get(2).nLike(), -3);
    EXPECT_EQ(say.Get(0).Index(), 10);
}

TEST(DialogueTables, APositionOutsideTheTableIsAnIndexError) {
    JobCsv jobs;
    // Naming the table loads nothing: the count stays 0 until LoadString supplies a row. The name
    // comes back as the prefix of the error text below.
    jobs.file("Data/interview - dJob");
    EXPECT_EQ(jobs.TalkCount(), 0);
    EXPECT_THROW(jobs.Get(0), std::out_of_range);
    jobs.LoadString("index,talk\n0,I fix boats.\n");
    EXPECT_EQ(jobs.Get(0).stJob(), "I fix boats.");
    EXPECT_THROW(jobs.Get(-1), std::out_of_range);
    try {
        jobs.Get(1);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Data/interview - dJob: row 1 is outside the table (1 rows)");
    }
}

TEST(DialogueTables, EachTableReadsItsOwnColumns) {
    QuestionCsv questions;
    // Q3 stands first in the header, so the cells 12,5,4,9 come out right only if columns are
    // found by name, not by place.
    questions.LoadString("Q3,index,Q1,Q2\n12,5,4,9\n");
    EXPECT_EQ(questions.Get(0).Index(), 5);
    EXPECT_EQ(questions.Get(0).Q1(), 4);
    EXPECT_EQ(questions.Get(0).Q2(), 9);
    EXPECT_EQ(questions.Get(0).Q3(), 12);

    AnswerCsv answers;
    answers.LoadString("index,A1,A2,A3\n1,2,3,4\n");
    EXPECT_EQ(answers.Get(0).Index(), 1);
    EXPECT_EQ(answers.Get(0).A1(), 2);
    EXPECT_EQ(answers.Get(0).A2(), 3);
    EXPECT_EQ(answers.Get(0).A3(), 4);

    GreedingCsv greetings;
    greetings.LoadString("index,greeding\n0,4\n1,7\n2,9\n3,1\n4,0\n");
    EXPECT_EQ(greetings.TalkCount(), 5);
    EXPECT_EQ(greetings.Get(1).SayID(), 7);
    EXPECT_EQ(greetings.Get(4).Index(), 4);
}

TEST(DialogueTables, MissingOrUnparsableCellsReadAsZeroOrEmpty) {
    AnswerCsv answers;
    // Row 0 ends after A1, so A2 and A3 have no cell. In row 1 both x and 2.5 give 0: a fraction
    // is not cut down to 2.
    answers.LoadString("index,A1,A2,A3\n5,7\n6,x,2.5,3\n");
    EXPECT_EQ(answers.Get(0).Index(), 5);
    EXPECT_EQ(answers.Get(0).A1(), 7);
    EXPECT_EQ(answers.Get(0).A2(), 0);
    EXPECT_EQ(answers.Get(0).A3(), 0);
    EXPECT_EQ(answers.Get(1).A1(), 0);
    EXPECT_EQ(answers.Get(1).A2(), 0);
    EXPECT_EQ(answers.Get(1).A3(), 3);

    SayCsv say;
    say.LoadString("index,talk,like\n3\n");
    EXPECT_EQ(say.Get(0).Say(), "");
    EXPECT_EQ(say.Get(0).nLike(), 0);
}

TEST(DialogueTables, ASecondLoadAppendsTheRowsAgain) {
    GreedingCsv greetings;
    greetings.LoadString("index,greeding\n0,4\n");
    // The second header is not counted as a row, and the repeated index 0 does not replace the
    // earlier record.
    greetings.LoadString("index,greeding\n0,4\n");
    EXPECT_EQ(greetings.TalkCount(), 2);
}

}  // namespace
