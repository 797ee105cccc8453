// `talkisle dump-csv`: rows exactly as the reader delivers them, one JSON object per line.
#include "app/tools/dump_csv.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "test_support/temp_dir.h"

namespace {

// Runs the dump on small table files and compares exit code, standard output and standard error.
// The row rules are a list of cases, each with a name, the file text and the exact JSON expected,
// all driven through one test body. The failing inputs have tests of their own: they exit with 2,
// print nothing to standard output and put one line on standard error.
struct DumpCase {
    const char* name;
    std::string text;
    std::string json;  // expected standard output
};
// GoogleTest finds this overload by argument type and uses it when it reports a case; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const DumpCase& c, std::ostream* os) {
    *os << c.name;
}

class DumpCsvRows : public ::testing::TestWithParam<DumpCase> {};

TEST_P(DumpCsvRows, PrintsEachRow) {
    TempDir dir;
    const std::string file = dir.Write("table.csv", GetParam().text).string();
    std::ostringstream out, err;
    EXPECT_EQ(talkisle::app::DumpCsv(file, out, err), 0);
    EXPECT_EQ(out.str(), GetParam().json);
    EXPECT_EQ(err.str(), "");
}

// Cells that a row lacks are left out of the object: "5,7" under four columns gives only index and
// A1. A quoted cell is rebuilt from its comma-separated pieces, so "Well, maybe" comes out as
// "Well,maybe", and an unclosed quote takes the rest of the line and ends in an extra comma. A
// leading tab is dropped and shifts the cells left, while a leading comma keeps an empty first
// cell. The case names become part of the test names, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    ReaderRules, DumpCsvRows,
    ::testing::Values(
        DumpCase{"QuotedComma", "index,talk,like\n0,Hello there,1\n1,\"Well, maybe\",-1\n",
                 "{\"index\":\"0\",\"talk\":\"Hello there\",\"like\":\"1\"}\n"
                 "{\"index\":\"1\",\"talk\":\"Well,maybe\",\"like\":\"-1\"}\n"},
        DumpCase{"TabsAndCrLf", "index\ttalk\r\n\r\n3\tHi\r\n",
                 "{\"index\":\"3\",\"talk\":\"Hi\"}\n"},
        DumpCase{"ShortRow", "index,A1,A2,A3\n5,7\n", "{\"index\":\"5\",\"A1\":\"7\"}\n"},
        DumpCase{"UnclosedQuote", "a,b,c\n\"x,y\n", "{\"a\":\"x,y,\"}\n"},
        DumpCase{"InnerQuotes", "h\nsay \"hi\"\n", "{\"h\":\"say hi\"}\n"},
        DumpCase{"LeadingTab", "index\ttalk\tlike\n\tHello\t2\n",
                 "{\"index\":\"Hello\",\"talk\":\"2\"}\n"},
        DumpCase{"LeadingComma", "index,talk,like\n,Hello,2\n",
                 "{\"index\":\"\",\"talk\":\"Hello\",\"like\":\"2\"}\n"},
        DumpCase{"SeparatorsAndBlanks", "a,b,c\n,,,\n   \n",
                 "{\"a\":\"\",\"b\":\"\",\"c\":\"\"}\n"},
        DumpCase{"EmptyText", "", ""},
        DumpCase{"HeaderOrderKept", "talk,index\nx,1\n", "{\"talk\":\"x\",\"index\":\"1\"}\n"},
        DumpCase{"JsonEscapes", "a\nback\\slash\n", "{\"a\":\"back\\\\slash\"}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DumpCsv, AColumnNamedTwiceExits2WithTheReadersMessage) {
    TempDir dir;
    const std::string file = dir.Write("twice.csv", "a,b,a\n1,2,3\n").string();
    std::ostringstream out, err;
    EXPECT_EQ(talkisle::app::DumpCsv(file, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), file + ": line 2: column \"a\" is named twice in the header\n");
}

TEST(DumpCsv, UnreadableFilesExit2WithOneLine) {
    TempDir dir;
    for (const std::string& path : {(dir.path() / "missing.csv").string(), dir.path().string()}) {
        std::ostringstream out, err;
        EXPECT_EQ(talkisle::app::DumpCsv(path, out, err), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find(path), std::string::npos);
        // The first newline must also be the last character. Empty text would pass this check as
        // well, because size() - 1 wraps round to npos, so the path check before it is needed.
        EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line: " << err.str();
    }
}

}  // namespace
