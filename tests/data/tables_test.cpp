// The five dialogue tables: records by position, the columns each reads, lookups outside a
// table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/answer_csv.h"
#include "data/greeding_csv.h"
#include "data/job_csv.h"
#include "data/question_csv.h"
#include "data/say_csv.h"

namespace {

// Feeds CSV text straight into the table classes through LoadString and reads records back by
// position, with no asset files involved. The column checks share one parameterized test: each
// case carries a reader function that loads its own table type and turns one record into texts, so
// records of different types are compared in the same way. The remaining tests cover positions,
// lookups outside a table and repeated loading.
TEST(DialogueTables, PositionsCountNonEmptyDataRowsInFileOrderWhateverTheIndexColumn) {
    SayCsv say;
    // The empty line and the one with only blanks take no position, so the rows with index 10, 7
    // and 99 stand at 0, 1 and 2.
    say.LoadString("index,talk,like\n10,Hello!,2\n\n   \n7,Nice hat!,1\n99,Go away.,-3\n");
    ASSERT_EQ(say.TalkCount(), 3);
    EXPECT_EQ(say.Get(2).Index(), 99);
    EXPECT_EQ(say.Get(2).Say(), "Go away.");
    EXPECT_EQ(say.Get(2).nLike(), -3);
    EXPECT_EQ(say.Get(0).Index(), 10);
}

TEST(DialogueTables, APositionOutsideTheTableIsAnIndexError) {
    JobCsv jobs;
    // The name given here is what the error text below starts with.
    jobs.file("Data/interview - dJob");
    EXPECT_EQ(jobs.TalkCount(), 0);
    // A table with nothing loaded has no valid position, not even 0.
    EXPECT_THROW(jobs.Get(0), std::out_of_range);
    jobs.LoadString("index,talk\n0,I fix boats.\n");
    EXPECT_EQ(jobs.Get(0).stJob(), "I fix boats.");
    EXPECT_THROW(jobs.Get(-1), std::out_of_range);
    try {
        jobs.Get(1);
        // Reached only when Get returns without throwing. The error is caught by hand because its
        // text is checked as well as its type.
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Data/interview - dJob: row 1 is outside the table (1 rows)");
    }
}

// One row of one table as text, column by column in the record's own order.
template <class Table, class Row>
std::vector<std::string> Cells(const std::string& csv, int row, int& rows,
                               std::vector<std::string> (*cells)(const Row&)) {
    Table table;
    table.LoadString(csv);
    // Only tables that have TalkCount() set the count; for the others this line compiles to
    // nothing and the caller's value stays.
    if constexpr (requires { table.TalkCount(); }) rows = table.TalkCount();
    // The record is turned into texts while the local table is still alive.
    return cells(table.Get(row));
}
using std::to_string;

struct ColumnCase {
    const char* name;
    // One signature for five record types, so the cases fit in a single array.
    std::vector<std::string> (*read)(const std::string& csv, int row, int& rows);
    std::string csv;
    int row;
    std::vector<std::string> cells;
    int rows;  // rows the table holds; -1 for the tables that do not count theirs
};
// GoogleTest calls this to print a parameter; without it a failing case would be shown as raw
// bytes.
void PrintTo(const ColumnCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<std::string> QuestionCells(const std::string& csv, int row, int& rows) {
    // The row type is deduced from the function pointer that the unary plus makes of the lambda; a
    // bare lambda would not match the parameter.
    return Cells<QuestionCsv>(
        csv, row, rows, +[](const QuestionData& q) {
            return std::vector{to_string(q.Index()), to_string(q.Q1()), to_string(q.Q2()),
                               to_string(q.Q3())};
        });
}
std::vector<std::string> AnswerCells(const std::string& csv, int row, int& rows) {
    return Cells<AnswerCsv>(
        csv, row, rows, +[](const AnswerData& a) {
            return std::vector{to_string(a.Index()), to_string(a.A1()), to_string(a.A2()),
                               to_string(a.A3())};
        });
}
std::vector<std::string> GreetingCells(const std::string& csv, int row, int& rows) {
    return Cells<GreedingCsv>(
        csv, row, rows, +[](const GreedingData& g) {
            return std::vector{to_string(g.Index()), to_string(g.SayID())};
        });
}
std::vector<std::string> SayCells(const std::string& csv, int row, int& rows) {
    return Cells<SayCsv>(
        csv, row, rows, +[](const SayData& s) {
            return std::vector{to_string(s.Index()), s.Say(), to_string(s.nLike())};
        });
}
std::vector<std::string> JobCells(const std::string& csv, int row, int& rows) {
    return Cells<JobCsv>(
        csv, row, rows, +[](const JobData& j) {
            return std::vector{to_string(j.Index()), j.stJob()};
        });
}

class TableColumns : public ::testing::TestWithParam<ColumnCase> {};

// Each table reads its own columns by name, in whatever order the file has them; a cell that
// is missing or does not parse reads as zero or empty.
TEST_P(TableColumns, ReadTheirOwnColumns) {
    const ColumnCase& c = GetParam();
    // Starts at -1, the value expected for the tables that do not report a count.
    int rows = -1;
    EXPECT_EQ(c.read(c.csv, c.row, rows), c.cells);
    EXPECT_EQ(rows, c.rows);
}

const std::string kGreetings = "index,greeding\n0,4\n1,7\n2,9\n3,1\n4,0\n";
// The first row ends after A1, so A2 and A3 read as 0. In the second, "x" and "2.5" are not whole
// numbers and read as 0, while the 3 after them is still read.
const std::string kGappyAnswers = "index,A1,A2,A3\n5,7\n6,x,2.5,3\n";

// Most cases shuffle the columns: the question row 12,5,4,9 under Q3,index,Q1,Q2 must come out as
// 5,4,9,12. A reader that went by position would fail here.
const ColumnCase kColumnCases[] = {
    {"Questions", QuestionCells, "Q3,index,Q1,Q2\n12,5,4,9\n", 0, {"5", "4", "9", "12"}, -1},
    {"Answers", AnswerCells, "index,A1,A2,A3\n1,2,3,4\n", 0, {"1", "2", "3", "4"}, -1},
    {"Greetings", GreetingCells, kGreetings, 1, {"1", "7"}, 5},
    {"GreetingsLastRow", GreetingCells, kGreetings, 4, {"4", "0"}, 5},
    {"Says", SayCells, "like,talk,index\n-3,Go away.,99\n", 0, {"99", "Go away.", "-3"}, 1},
    {"Jobs", JobCells, "talk,index\nI fix boats.,6\n", 0, {"6", "I fix boats."}, 1},
    {"AnswerCellsMissing", AnswerCells, kGappyAnswers, 0, {"5", "7", "0", "0"}, -1},
    {"AnswerCellsUnparsable", AnswerCells, kGappyAnswers, 1, {"6", "0", "0", "3"}, -1},
    {"SayCellsMissing", SayCells, "index,talk,like\n3\n", 0, {"3", "", "0"}, 1},
};

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(DialogueTables, TableColumns, ::testing::ValuesIn(kColumnCases),
                         [](const ::testing::TestParamInfo<ColumnCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DialogueTables, ASecondLoadAppendsTheRowsAgain) {
    GreedingCsv greetings;
    greetings.LoadString("index,greeding\n0,4\n");
    // The same text again gives 1 + 1 = 2 rows: loading neither clears the table nor drops a
    // repeated index.
    greetings.LoadString("index,greeding\n0,4\n");
    EXPECT_EQ(greetings.TalkCount(), 2);
}

}  // namespace
