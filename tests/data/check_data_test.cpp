// `talkisle check-data`: the shipped tables pass; each broken rule is one line naming the place.
#include "app/tools/check_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>

#include "test_support/engine_fixture.h"
#include "test_support/temp_dir.h"

namespace {

// Runs the data check on folders of files and compares its exit status and output lines. Check()
// wraps the call and keeps the two results. The parameterised tests start from one small
// consistent set of tables, replace or leave out one or two of them in a temp folder, and look for
// one expected line. Status 0 means nothing worse than a warning, 1 means an error was found, and
// 2 that the folder is not there. The last test breaks a full copy of the assets folder in several
// ways and expects one run to report them all.
struct Result {
    int status;
    std::string out;
};

// With no folder given, the empty default makes the check use the shipped tables. The second
// stream is needed for the call but its text is dropped, so the tests see only what goes to the
// first.
Result Check(const std::string& dir = "") {
    std::ostringstream out, err;
    const int status = talkisle::app::CheckData(dir, out, err);
    return {status, out.str()};
}

class CheckDataTest : public EngineFixture {};

TEST_F(CheckDataTest, TheShippedTablesPassWithoutAWarning) {
    const Result r = Check();
    EXPECT_EQ(r.status, 0);
    // Status 0 alone would still allow warnings; the empty output rules them out.
    EXPECT_EQ(r.out, "");
}

TEST_F(CheckDataTest, AFolderThatIsNotThereExits2) {
    // A status apart from 1 lets a caller tell a wrong folder from tables with errors in them.
    EXPECT_EQ(Check("/no/such/folder").status, 2);
}

// A tiny consistent set: greeting 0 -> player line 0 -> answer 1 -> player line 2 -> answer 3
// -> player line 0. Rows 1 of the answer table and 0, 2 of the question table are unused.
const std::map<std::string, std::string> kTables = {
    {"dSay", "index,talk,like\n0,Hi!,1\n1,Hello!,0\n2,Nice hat!,2\n3,Thanks!,0\n"},
    {"dAnswer", "index,A1,A2,A3\n0,1,1,1\n1,1,1,1\n2,3,3,3\n"},
    {"dQuestion", "index,Q1,Q2,Q3\n0,0,0,0\n1,2,2,2\n2,0,0,0\n3,0,0,0\n"},
    {"dGreeding", "index,greeding\n0,0\n"},
    {"dJob", "index,talk\n0,I fix boats.\n"},
};

// One change to the consistent set and what the check should say about it. A case with status 1
// expects an error line, a case with status 0 and a line expects a warning, and a case with status
// 0 and no line has to pass in silence.
struct BrokenCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits and has to
    // be unique within its group.
    const char* name;
    const char* table;  // which table to replace (or remove, when `text` is null)
    const char* text;
    int status;
    std::string line;         // a line expected in the output; none: no output at all
    // The empty default matches no table name, so a case that needs one change leaves the other
    // tables as they are.
    const char* table2 = "";  // a second table to replace, when one is not enough
    const char* text2 = "";
};
// Prints the case by its name in a failure, instead of a dump of its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the engine set-up with the case parameter. Both groups of cases below run through this one
// class: the first mainly for broken rules, the second for warnings to the writers.
class CheckDataFinds : public EngineFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(CheckDataFinds, TheBrokenRule) {
    TempDir root;
    const BrokenCase& c = GetParam();
    for (const auto& [table, text] : kTables) {
        // Comparing a std::string with a C string compares the characters. Leaving the file
        // unwritten is how a case with a null text gets its missing table.
        if (table == c.table && !c.text) continue;
        // The replacement is chosen by table name: the first table takes text, the second text2,
        // and the rest keep their consistent content. The text is converted to a std::string here,
        // which a null pointer would not survive, so the skip above has to come first.
        root.Write("Data/interview - " + table + ".csv", table == c.table    ? c.text
                                                         : table == c.table2 ? c.text2
                                                                             : text);
    }
    const Result r = Check(root.path().string());
    // Adds the whole output to the failure message, since the status alone does not tell which
    // rule spoke.
    EXPECT_EQ(r.status, GetParam().status) << r.out;
    // A case without a line asks for complete silence. The others look for their line among
    // whatever else is reported, because one broken table can cause several messages; the added
    // line end makes sure that the message stops where the case says.
    if (GetParam().line.empty())
        EXPECT_EQ(r.out, "");
    else
        EXPECT_NE(r.out.find(GetParam().line + "\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CheckDataFinds,
    ::testing::Values(
        BrokenCase{"ConsistentSet", "dJob", "index,talk\n0,I fix boats.\n", 0, ""},
        // What the reader takes differently without a word.
        BrokenCase{"IndexDiffersFromPosition", "dJob", "index,talk\n0,I fix boats.\n2,I bake.\n", 1,
                   "error: Data/interview - dJob.csv: row 1 (line 3), column \"index\": index 2 "
                   "differs from the row's position 1 (the game reads rows by position, so every "
                   "line after this one is off)"},
        BrokenCase{"DoubledQuotes", "dJob", "index,talk\n0,\"I fix \"\"boats\"\".\"\n", 1,
                   "error: Data/interview - dJob.csv: line 2, column \"talk\": doubled quotes "
                   "(\"\"): the reader drops every quote, so none is shown"},
        BrokenCase{"UnterminatedQuote", "dJob", "index,talk\n0,\"I fix boats.\n", 1,
                   "error: Data/interview - dJob.csv: line 2, column \"talk\": a quote is never "
                   "closed (the reader takes the rest of the line into this cell)"},
        BrokenCase{"InvalidUtf8", "dJob",
                   "index,talk\n0,I fix b\xF6"
                   "ats.\n",
                   1,
                   "error: Data/interview - dJob.csv: line 2, column \"talk\": byte 0xF6 at "
                   "position 10 is not UTF-8"},
        BrokenCase{"ControlCharacter", "dJob",
                   "index,talk\n0,I fix\x07"
                   " boats.\n",
                   1,
                   "error: Data/interview - dJob.csv: line 2, column \"talk\": control "
                   "character 0x07 in the text"},
        BrokenCase{"ByteOrderMarkIsNoPartOfTheHeader", "dJob",
                   "\xEF\xBB\xBFindex,talk\n0,I fix boats.\n", 0, ""},
        BrokenCase{"CarriageReturnsAreLineEnds", "dJob", "index,talk\r\n0,I fix boats.\r\n", 0, ""},
        BrokenCase{"SayIdOutsideTheSayTable", "dAnswer",
                   "index,A1,A2,A3\n0,1,1,1\n1,1,1,1\n2,3,9,3\n", 1,
                   "error: Data/interview - dAnswer.csv: row 2 (line 4), column \"A2\": say id 9 "
                   "is not a row of the say table (4 rows)"},
        BrokenCase{"LineNumbersCountBlankLines", "dGreeding", "index,greeding\n\n\n0,-1\n", 1,
                   "error: Data/interview - dGreeding.csv: row 0 (line 4), column \"greeding\": "
                   "say id -1 is not a row of the say table (4 rows)"},
        BrokenCase{"PlayerLineWithoutAnswerRow", "dAnswer", "index,A1,A2,A3\n0,1,1,1\n1,1,1,1\n", 1,
                   "error: Data/interview - dQuestion.csv: row 1 (line 3), column \"Q1\": player "
                   "line 2 has no row in Data/interview - dAnswer.csv (2 rows)"},
        BrokenCase{"AnswerLineWithoutQuestionRow", "dQuestion",
                   "index,Q1,Q2,Q3\n0,0,0,0\n1,2,2,2\n2,0,0,0\n", 1,
                   "error: Data/interview - dAnswer.csv: row 2 (line 4), column \"A1\": answer "
                   "line 3 has no row in Data/interview - dQuestion.csv (3 rows)"},
        BrokenCase{"UnusedRowsAreSkipped", "dQuestion",
                   "index,Q1,Q2,Q3\n0,-1,-1,-1\n1,2,2,2\n2,-1,-1,-1\n3,0,0,0\n", 0, ""},
        BrokenCase{"UnusedRowTheGameReads", "dAnswer",
                   "index,A1,A2,A3\n0,1,1,1\n1,-1,-1,-1\n2,-1,-1,-1\n", 1,
                   "error: Data/interview - dQuestion.csv: row 1 (line 3), column \"Q1\": player "
                   "line 2 needs its row in Data/interview - dAnswer.csv, which is marked unused"},
        BrokenCase{"PartlyUnusedRowIsNoUnusedRow", "dQuestion",
                   "index,Q1,Q2,Q3\n0,-1,-1,0\n1,2,2,2\n2,0,0,0\n3,0,0,0\n", 1,
                   "error: Data/interview - dQuestion.csv: row 0 (line 2), column \"Q1\": say id "
                   "-1 is not a row of the say table (4 rows)"},
        BrokenCase{"EmptyJobTable", "dJob", "index,talk\n", 1,
                   "error: Data/interview - dJob.csv: no data rows (the game needs at least one)"},
        BrokenCase{"MissingFile", "dJob", nullptr, 1,
                   "error: Data/interview - dJob.csv: file not found"},
        BrokenCase{"ColumnNamedTwice", "dJob", "index,talk,talk\n0,I fix boats.\n", 1,
                   "error: Data/interview - dJob.csv: line 1, column \"talk\": named twice in "
                   "the header"},
        BrokenCase{"ColumnNamedTwiceFailsTheLoad", "dJob", "index,talk, index\n0,I fix boats.,1\n",
                   1,
                   "error: Data/interview - dJob.csv: line 1, column \"index\": named twice in "
                   "the header (the game's load fails at line 2)"},
        BrokenCase{"ColumnMissing", "dGreeding", "index,greting\n0,0\n", 1,
                   "error: Data/interview - dGreeding.csv: line 1, column \"greeding\": missing "
                   "from the header (every row reads it as 0 or empty)"},
        BrokenCase{"NumberThatDoesNotParse", "dSay",
                   "index,talk,like\n0,Hi!,1\n1,Hello!,lots\n2,Nice hat!,2\n3,Thanks!,0\n", 1,
                   "error: Data/interview - dSay.csv: row 1 (line 3), column \"like\": \"lots\" "
                   "is not a whole number (the game reads 0)"},
        BrokenCase{"NumberCellMissing", "dGreeding", "index,greeding\n0\n", 1,
                   "error: Data/interview - dGreeding.csv: row 0 (line 2), column \"greeding\": "
                   "no cell (the game reads 0)"},
        BrokenCase{"UnreachableLineIsAWarning", "dSay",
                   "index,talk,like\n0,Hi!,1\n1,Hello!,0\n2,Nice hat!,2\n3,Thanks!,0\n4,Bye!,0\n",
                   0,
                   "warning: Data/interview - dSay.csv: row 4 (line 6), column \"talk\": no "
                   "greeting leads to this line"},
        BrokenCase{"TooLongForABubbleIsAWarning", "dJob",
                   "index,talk\n0,I fix boats and nets and sails and ropes and engines and oars "
                   "too.\n",
                   0,
                   "warning: Data/interview - dJob.csv: row 0 (line 2), column \"talk\": 66 "
                   "characters, more than a speech bubble holds (60)"}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string kSay = "warning: Data/interview - dSay.csv: ";
const std::string kQuestion = "warning: Data/interview - dQuestion.csv: ";

// What plays badly though the game runs: each is a warning, and the check still passes.
INSTANTIATE_TEST_SUITE_P(
    WritersWarnings, CheckDataFinds,
    ::testing::Values(
        BrokenCase{"LinkOffersTheLineJustSaid", "dQuestion",
                   "index,Q1,Q2,Q3\n0,0,0,0\n1,2,2,2\n2,0,0,0\n3,0,2,0\n", 0,
                   kQuestion + "row 3 (line 5), column \"Q2\": offers again say id 2 \"Nice "
                               "hat!\", the line that leads to this answer (say id 3 \"Thanks!\")"},
        BrokenCase{"FollowUpsAllRude", "dSay",
                   "index,talk,like\n0,Hi!,-1\n1,Hello!,0\n2,Nice hat!,2\n3,Thanks!,0\n", 0,
                   kQuestion + "row 3 (line 5), column \"Q3\": Q1, Q2 and Q3 are all rude (like "
                               "below 0): after say id 3 \"Thanks!\" the picker can offer only "
                               "rude lines"},
        BrokenCase{"TwoFollowUpsOfThreeRude", "dSay",
                   "index,talk,like\n0,Hi!,-1\n1,Hello!,0\n2,Nice hat!,2\n3,Thanks!,0\n", 0,
                   kQuestion + "row 3 (line 5), column \"Q3\": Q1 and Q3 are both rude (like "
                               "below 0): after say id 3 \"Thanks!\" the picker can offer only "
                               "rude lines",
                   "dQuestion", "index,Q1,Q2,Q3\n0,0,0,0\n1,2,2,2\n2,0,0,0\n3,0,2,0\n"},
        BrokenCase{"SameLineTwice", "dSay",
                   "index,talk,like\n0,Hi!,1\n1,Hello!,0\n2,Nice hat!,2\n3,Hi!,0\n", 0,
                   kSay + "row 3 (line 5), column \"talk\": same text as row 0 (line 2)"},
        BrokenCase{"SameJobTwice", "dJob", "index,talk\n0,I fix boats.\n1,I fix boats.\n", 0,
                   "warning: Data/interview - dJob.csv: row 1 (line 3), column \"talk\": same "
                   "text as row 0 (line 2)"},
        BrokenCase{"SameGreetingTwice", "dGreeding", "index,greeding\n0,0\n1, 0\n", 0,
                   "warning: Data/interview - dGreeding.csv: row 1 (line 3), column "
                   "\"greeding\": say id 0 is a greeting already, row 0 (line 2)"},
        BrokenCase{"CommaSpaceInsideQuotes", "dSay",
                   "index,talk,like\n0,Hi!,1\n1,Hello!,0\n2,\"Nice, hat!\",2\n3,Thanks!,0\n", 0,
                   kSay + "row 2 (line 4), column \"talk\": the game shows this text as "
                          "\"Nice,hat!\": it joins a quoted cell's pieces with \",\" and drops "
                          "the blanks (write the line without a comma)"},
        BrokenCase{"CommaInsideQuotesWithoutBlanksReadsAsWritten", "dSay",
                   "index,talk,like\n0,Hi!,1\n1,Hello!,0\n2,\"Nice,hat!\",2\n3,Thanks!,0\n", 0, ""},
        BrokenCase{"TextCutAtAComma", "dJob", "index,talk\n0,I fix boats, and nets.\n", 0,
                   "warning: Data/interview - dJob.csv: row 0 (line 2), column \"talk\": the "
                   "text is cut at a comma: the game shows \"I fix boats\" and drops \", and "
                   "nets.\" (write the line without a comma)"},
        BrokenCase{"BlankBeforeACell", "dSay",
                   "index,talk,like\n0,Hi!,1\n1, Hello!,0\n2,Nice hat!,2\n3,Thanks!,0\n", 0,
                   kSay + "row 1 (line 3), column \"talk\": blanks around the cell (the game "
                          "reads \"Hello!\")"},
        BrokenCase{"BlankAtTheEndOfALine", "dSay",
                   "index,talk,like\n0,Hi!,1\n1,Hello!,0\n2,Nice hat!,2\n3,Thanks!,0 \n", 0,
                   kSay + "row 3 (line 5), column \"like\": blanks around the cell (the game "
                          "reads \"0\")"},
        BrokenCase{"BlankInsideTheQuotes", "dSay",
                   "index,talk,like\n0,\"Hi! \",1\n1,Hello!,0\n2,Nice hat!,2\n3,Thanks!,0\n", 0,
                   kSay + "row 0 (line 2), column \"talk\": the text ends with a blank (the game "
                          "shows \"Hi! \")"},
        BrokenCase{"LinesEndingInCarriageReturnsAreClean", "dGreeding", "index,greeding\r\n0,0\r\n",
                   0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckDataTest, ANulByteIsAnError) {
    TempDir root;
    // Writes the whole consistent set first; the job table is then written over, so the NUL byte
    // is the one thing out of place.
    for (const auto& [table, text] : kTables)
        root.Write("Data/interview - " + table + ".csv", text);
    // The explicit length carries the text past the NUL byte; built from the plain literal, the
    // string would end there and the file would hold no NUL at all.
    root.Write("Data/interview - dJob.csv", std::string("index,talk\n0,I fix\0 boats.\n", 26));
    const Result r = Check(root.path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("error: Data/interview - dJob.csv: line 2, column \"talk\": a NUL byte"),
              std::string::npos)
        << r.out;
}

// A whole data folder: its templates and scenes are checked with the tables.
TEST_F(CheckDataTest, TemplatesAndScenesOfADataFolderAreChecked) {
    TempDir copy;
    // Works on a copy because the steps below delete and overwrite files, which must not reach the
    // source tree.
    std::filesystem::copy(TALKISLE_SOURCE_DIR "/assets", copy.path() / "assets",
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path root = copy.path() / "assets";
    // Shows that the copy passes before anything is broken, so the errors found later come from
    // the changes made here. The second call in the message runs only if the comparison fails.
    EXPECT_EQ(Check(root.string()).status, 0) << Check(root.string()).out;
    // Removes a template that the check expects to find, to get the "missing" line.
    std::filesystem::remove(root / "templates" / "UI" / "SelectTalk.json");
    // The level still has its NpcPos object, but with an empty list of children, so there is no
    // place where a person could appear.
    copy.Write("assets/templates/Level/Level 2.json", R"({"name": "Level 2", "children": [
        {"name": "PcPos"}, {"name": "NpcPos", "children": []}]})");
    std::string deep;
    // Opens 300 objects, each inside the children of the one before, and the next loop closes them
    // again. The result is valid JSON, so only the depth, 300 against a limit of 256, is wrong
    // with it.
    for (int i = 0; i < 300; ++i) deep += R"({"children": [)";
    for (int i = 0; i < 300; ++i) deep += "]}";
    copy.Write("assets/templates/Deep.json", deep);
    // Has one path that climbs out with ".." and one that is absolute. Each has to give its own
    // line, so the first does not hide the second in the same file.
    copy.Write("assets/templates/Sneaky.json",
               R"({"components": [{"type": "TemplateInstance", "key": "../../secret"},
                                  {"type": "Animator", "controller": "/etc/passwd"}]})");
    // Valid up to where it breaks off, all on the first line, which is the line the message has to
    // name.
    copy.Write("assets/scenes/Broken.json", "{ \"roots\": [ ");
    // A single run after all the changes: finding all six messages in its output shows that a bad
    // file does not stop the check of the others.
    const Result r = Check(root.string());
    EXPECT_EQ(r.status, 1);
    // Five of the texts end with a line end and so have to match up to the end of their message.
    // The last one stops after the line number and leaves the rest of the wording open.
    for (const char* line :
         {"error: templates/UI/SelectTalk.json: missing\n",
          "error: templates/Level/Level 2.json: no person spawn points (NpcPos has no children)\n",
          "error: templates/Deep.json: objects nested 300 deep, more than the 256 the game keeps\n",
          "error: templates/Sneaky.json: key \"../../secret\" leaves the data folder\n",
          "error: templates/Sneaky.json: controller \"/etc/passwd\" leaves the data folder\n",
          "error: scenes/Broken.json: line 1"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
}

}  // namespace
