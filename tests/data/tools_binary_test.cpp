// The content tools as a user runs them: the built talkisle binary, its exit status, what it
// writes to standard output and standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support/binary_run.h"
#include "test_support/temp_dir.h"

namespace {

using ToolRun = BinaryRun;

// Runs talkisle with these words after the program name.
ToolRun Talkisle(const std::vector<std::string>& words) {
    return RunTalkisle(words);
}

// The first newline must also be the last character, so text without a closing newline and text of
// two lines both fail. For "ab\n" the size is 3 and the newline is at 2. The emptiness test is
// needed because size() - 1 would wrap to npos on empty text, which is also what find returns
// there.
bool OneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == text.size() - 1;
}

TEST(ToolsBinary, CheckDataPassesTheShippedTables) {
    const ToolRun r = Talkisle({"check-data"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const ToolRun explicitRoot = Talkisle({"check-data", TALKISLE_SOURCE_DIR "/assets"});
    EXPECT_EQ(explicitRoot.status, 0) << explicitRoot.out;
}

TEST(ToolsBinary, CheckDataOfABrokenSetExits1WithOneLinePerProblem) {
    TempDir root;
    // Saying id 0 is answered by id 1 through A1 and A2 of the answer row, and question row 1 then
    // offers id 0 again in its three columns: hence three warnings. The A3 cell names id 5 while
    // only ids 0 and 1 exist, and the job table is never written.
    root.Write("Data/interview - dSay.csv", "index,talk,like\n0,Hi!,1\n1,Hello!,x\n");
    root.Write("Data/interview - dAnswer.csv", "index,A1,A2,A3\n0,1,1,5\n");
    root.Write("Data/interview - dQuestion.csv", "index,Q1,Q2,Q3\n0,0,0,0\n1,0,0,0\n");
    root.Write("Data/interview - dGreeding.csv", "index,greeding\n0,0\n");
    const ToolRun r = Talkisle({"check-data", root.path().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "error: Data/interview - dSay.csv: row 1 (line 3), column \"like\": \"x\" is not a "
              "whole number (the game reads 0)\n"
              "error: Data/interview - dJob.csv: file not found\n"
              "error: Data/interview - dAnswer.csv: row 0 (line 2), column \"A3\": say id 5 is "
              "not a row of the say table (2 rows)\n"
              "warning: Data/interview - dQuestion.csv: row 1 (line 3), column \"Q1\": offers "
              "again say id 0 \"Hi!\", the line that leads to this answer (say id 1 \"Hello!\")\n"
              "warning: Data/interview - dQuestion.csv: row 1 (line 3), column \"Q2\": offers "
              "again say id 0 \"Hi!\", the line that leads to this answer (say id 1 \"Hello!\")\n"
              "warning: Data/interview - dQuestion.csv: row 1 (line 3), column \"Q3\": offers "
              "again say id 0 \"Hi!\", the line that leads to this answer (say id 1 "
              "\"Hello!\")\n");
}

TEST(ToolsBinary, CheckDataRefusesBadArgumentsWithExit2AndOneLine) {
    // Here the command cannot run at all, so the status is 2 and the message goes to standard
    // error. Problems found inside the tables give 1 and go to standard output.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"check-data", "/no/such/folder"},
          std::vector<std::string>{"check-data", "a", "b"}}) {
        const ToolRun r = Talkisle(words);
        EXPECT_EQ(r.status, 2) << words.back();
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(OneLine(r.err)) << r.err;
    }
}

TEST(ToolsBinary, DumpCsvPrintsOnlyTheRows) {
    TempDir dir;
    // The blank line yields no row. The expected text also fixes how cells are read: the space
    // after the comma in the quoted cell is dropped, and the quotes around hi disappear.
    const auto file = dir.Write("t.csv", "index,talk\n0,\"Well, maybe\"\n\n1,say \"hi\"\n");
    const ToolRun r = Talkisle({"dump-csv", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"index\":\"0\",\"talk\":\"Well,maybe\"}\n{\"index\":\"1\",\"talk\":\"say hi\"}\n");
}

TEST(ToolsBinary, DumpCsvOfAShippedTableHasARowPerRecord) {
    const ToolRun r =
        Talkisle({"dump-csv", TALKISLE_SOURCE_DIR "/assets/Data/interview - dJob.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        // Searching backwards from position 0 can match only at the beginning, so this is a prefix
        // test.
        EXPECT_EQ(line.rfind("{\"index\":\"", 0), 0u) << line;
        ++rows;
    }
    EXPECT_GT(rows, 10);
}

TEST(ToolsBinary, DumpCsvRefusesBadInputWithExit2AndOneLine) {
    TempDir dir;
    // Column a appears twice, so two cells of one row would need the same JSON key; the tool
    // refuses the file.
    const auto twice = dir.Write("twice.csv", "a,a\n1,2\n");
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"dump-csv"},
          std::vector<std::string>{"dump-csv", (dir.path() / "missing.csv").string()},
          std::vector<std::string>{"dump-csv", twice.string()},
          std::vector<std::string>{"dump-csv", "a.csv", "b.csv"}}) {
        const ToolRun r = Talkisle(words);
        EXPECT_EQ(r.status, 2) << words.back();
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(OneLine(r.err)) << r.err;
    }
}

}  // namespace

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ToolsBinary, BalanceWritesOneCsvRowPerInterviewTheSameForTheSameSeed) {
    TempDir dir;
    const std::string csv = (dir.path() / "rows.csv").string();
    const ToolRun r = Talkisle({"balance", "--interviews", "40", "--seed", "3", "--csv", csv});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("named a job"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << "no progress bar off a terminal";
    const std::vector<std::string> rows = Lines(SlurpFile(csv));
    // One header and 40 interviews for three players make 121 rows. The checks below fix both
    // ends: interview 0 of smart comes first and interview 39 of naive last.
    ASSERT_EQ(rows.size(), 1u + 3 * 40);
    EXPECT_EQ(rows[0],
              "player,interview,seed,first_liking,liking,named_job,stars,turns,pickers,"
              "nice_and_rude,said,heard");
    EXPECT_EQ(rows[1].rfind("smart,0,", 0), 0u) << rows[1];
    EXPECT_EQ(rows.back().rfind("naive,39,", 0), 0u) << rows.back();

    // The second run writes to another file, so both results exist side by side for the
    // comparison.
    const std::string again = (dir.path() / "again.csv").string();
    ASSERT_EQ(Talkisle({"balance", "--interviews", "40", "--seed", "3", "--csv", again}).status, 0);
    EXPECT_EQ(SlurpFile(again), SlurpFile(csv));
}

TEST(ToolsBinary, BalanceRefusesBadArgumentsWithExit2AndOneLine) {
    // The cases are a count of zero, a data folder that does not exist, and an output file whose
    // folder does not exist.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"balance", "--interviews", "0"},
          std::vector<std::string>{"balance", "/no/such/folder"},
          std::vector<std::string>{"balance", "--csv", "/no/such/folder/rows.csv"}}) {
        const ToolRun r = Talkisle(words);
        EXPECT_EQ(r.status, 2) << words.back();
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(OneLine(r.err)) << r.err;
    }
}

}  // namespace
