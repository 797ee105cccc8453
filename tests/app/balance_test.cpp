// `talkisle balance`: the same seed plays the same interviews on any number of threads, forced
// tables give the results they force, and tables the game cannot play are refused.
#include "app/tools/balance/balance.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "platform/assets/asset_root.h"
#include "test_support/engine_fixture.h"
#include "test_support/temp_dir.h"

namespace {

using talkisle::app::BalanceOptions;
using talkisle::app::GameTables;
using talkisle::app::InterviewRecord;
using talkisle::app::PlayInterviews;

// Checks the balance tool two ways: PlayInterviews is called directly and its records compared
// field by field, and Balance is run whole for its status, report and error text. For whole runs
// WriteTables fills a temporary folder with five small CSV tables, and a test may overwrite one
// before running. The expected figures are worked out from those rows, so changing a row changes
// them.
bool Same(const InterviewRecord& a, const InterviewRecord& b) {
    return a.firstLiking == b.firstLiking && a.liking == b.liking && a.said == b.said &&
           a.heard == b.heard && a.pickers == b.pickers && a.niceAndRude == b.niceAndRude;
}

bool Has(const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(pattern));
}

class BalanceTest : public EngineFixture {};

TEST_F(BalanceTest, TheSameSeedPlaysTheSameInterviewsOnAnyNumberOfThreads) {
    const GameTables tables(engine::AssetRoot::Get());
    BalanceOptions o;
    o.interviews = 300;
    o.seed = 7;
    o.threads = 1;
    const auto one = PlayInterviews(tables, o);
    o.threads = 5;
    const auto five = PlayInterviews(tables, o);
    // Three records come back per requested interview, 3 x 300 = 900. The sizes are asserted
    // because the loop indexes both vectors.
    ASSERT_EQ(one.size(), 900u);
    ASSERT_EQ(five.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) EXPECT_TRUE(Same(one[i], five[i])) << "interview " << i;

    o.seed = 8;
    const auto other = PlayInterviews(tables, o);
    size_t differ = 0;
    // Each differing pair adds 1. More than 450 of 900 must differ, not all, since two seeds may
    // play some interviews alike.
    for (size_t i = 0; i < one.size(); ++i) differ += !Same(one[i], other[i]);
    EXPECT_GT(differ, one.size() / 2) << "another seed plays other interviews";
}

// Two greetings, one nice (+1) and one rude (-3). After the nice one every pair offers a nice
// line (+2); after the rude one, two of three lines are rude.
std::string WriteTables(const TempDir& root, int niceLike) {
    root.Write("Data/interview - dSay.csv",
               "index,talk,like\n0,Hi!," + std::to_string(niceLike) +
                   "\n1,Oi!,-3\n2,Hello.,0\n3,What?,0\n4,Nice hat!,2\n5,Ugly hat.,-2\n"
                   "6,Thanks!,0\n7,Rude!,0\n8,Bad hat.,-1\n");
    root.Write("Data/interview - dAnswer.csv",
               "index,A1,A2,A3\n0,2,2,2\n1,3,3,3\n2,-1,-1,-1\n3,-1,-1,-1\n4,6,6,6\n5,7,7,7\n"
               "6,-1,-1,-1\n7,-1,-1,-1\n8,7,7,7\n");
    root.Write("Data/interview - dQuestion.csv",
               "index,Q1,Q2,Q3\n0,-1,-1,-1\n1,-1,-1,-1\n2,4,5,4\n3,4,5,8\n4,-1,-1,-1\n"
               "5,-1,-1,-1\n6,4,5,4\n7,4,5,8\n");
    root.Write("Data/interview - dGreeding.csv", "index,greeding\n0,0\n1,1\n");
    root.Write("Data/interview - dJob.csv", "index,talk\n0,I fix boats.\n");
    return root.path().string();
}

struct BalanceRun {
    int status;
    std::string out, err;
};
BalanceRun Balance(const BalanceOptions& o) {
    std::ostringstream out, err;
    const int status = talkisle::app::Balance(o, out, err);
    return {status, out.str(), err.str()};
}

TEST_F(BalanceTest, TheSmartPlayerTakesTheNiceLinesAndAsksAtTheFirstChance) {
    TempDir root;
    BalanceOptions o;
    o.dir = WriteTables(root, 1);
    o.interviews = 200;
    const BalanceRun r = Balance(o);
    ASSERT_EQ(r.status, 0) << r.err;
    // Smart: greeting +1, then +2, so the liking (3 to 5 at first) is above 4 at the third
    // picker; the others say rude lines too.
    EXPECT_TRUE(Has(r.out, R"(named a job +100\.0% )")) << r.out;
    // The smart player is the first column: 2-2 means that its shortest and longest interviews
    // both took two lines, the greeting and one nice line.
    EXPECT_TRUE(Has(r.out, R"(turns, fewest to most +2-2 +2-6 +2-6)")) << r.out;
    EXPECT_TRUE(Has(r.out, "player lines never reached: 0 of 5")) << r.out;
}

TEST_F(BalanceTest, NoPlayerWinsWhenEveryLineIsRude) {
    TempDir root;
    BalanceOptions o;
    o.dir = WriteTables(root, -3);
    root.Write("Data/interview - dSay.csv",
               "index,talk,like\n0,Hi!,-3\n1,Oi!,-3\n2,Hello.,0\n3,What?,0\n4,Nice hat!,-2\n"
               "5,Ugly hat.,-2\n6,Thanks!,0\n7,Rude!,0\n8,Bad hat.,-1\n");
    o.interviews = 100;
    const BalanceRun r = Balance(o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, R"(named a job +0\.0% +0\.0% +0\.0%)")) << r.out;
    EXPECT_TRUE(Has(r.out, R"(pickers with a nice and a rude line +0\.0% +0\.0% +0\.0%)")) << r.out;
    // Smart and random wait for a liking above 4 until the sixth line.
    EXPECT_TRUE(Has(r.out, R"(turns, fewest to most +6-6 +6-6 +2-6)")) << r.out;
}

TEST_F(BalanceTest, TablesTheGameCannotPlayAreRefused) {
    TempDir root;
    BalanceOptions o;
    o.dir = WriteTables(root, 1);
    root.Write("Data/interview - dAnswer.csv", "index,A1,A2,A3\n0,2,2,2\n1,3,3,30\n");
    const BalanceRun broken = Balance(o);
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, "");
    EXPECT_NE(broken.err.find("error: Data/interview - dAnswer.csv: row 1 (line 3), column "
                              "\"A3\": say id 30 is not a row of the say table (9 rows)\n"),
              std::string::npos)
        << broken.err;

    // A folder or output file that cannot be used gives 2, distinct from the 1 for refused tables.
    o.dir = "/no/such/folder";
    EXPECT_EQ(Balance(o).status, 2);
    // Writes all five tables again, which replaces the broken dAnswer and leaves the csv path as
    // the only fault.
    o.dir = WriteTables(root, 1);
    o.csv = (root.path() / "no/such/folder/rows.csv").string();
    const BalanceRun unwritable = Balance(o);
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_EQ(unwritable.out, "");
}

}  // namespace
