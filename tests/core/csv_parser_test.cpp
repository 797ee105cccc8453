// The table reader: splitting, trimming, quoting, modes, duplicate columns, cell readers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/g_csv_parser.h"

namespace {

using Row = std::vector<std::pair<std::string, std::string>>;

// Entries keep the order in which the map is walked, and Row compares by order, so a column out of
// its header position fails a test.
Row ToRow(const GCSVParser::RowMap& map) {
    Row row;
    for (auto [column, cell] : map) row.emplace_back(column, cell);
    return row;
}

// Loads `text` in stored-rows mode and returns the rows, entries in header order.
std::vector<Row> StoredRows(const std::string& text) {
    // A new reader for each text keeps rows of an earlier load out of the result, since a reload
    // appends.
    GCSVParser reader;
    reader.LoadString(text);
    EXPECT_TRUE(reader.isLoaded());
    std::vector<Row> rows;
    for (const auto& map : reader.listData()) rows.push_back(ToRow(map));
    return rows;
}

struct TextCase {
    // Also becomes the suffix of the test's name, so it has to be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    std::string text;
    std::vector<Row> rows;
};
// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReaderText, YieldsTheseRows) {
    EXPECT_EQ(StoredRows(GetParam().text), GetParam().rows);
}

// The order of the steps decides the less obvious cases: trim the line, split it, trim the cells,
// rejoin quoted ones. In `" x , y ",z` the cells become `" x`, `y "` and `z`; the quotes shield
// the outer blanks while those at the comma go, which gives ` x,y `. For `"x,y` the cells run out
// after a last comma was added, hence `x,y,` and no entries for b and c.
INSTANTIATE_TEST_SUITE_P(
    Format, ReaderText,
    ::testing::Values(
        TextCase{"QuotedCommaLosesTheBlankAfterIt",
                 "index,talk,like\n0,Hello there,1\n1,\"Well, maybe\",-1\n",
                 {{{"index", "0"}, {"talk", "Hello there"}, {"like", "1"}},
                  {{"index", "1"}, {"talk", "Well,maybe"}, {"like", "-1"}}}},
        TextCase{"TabsAndCrLfWithABlankLine",
                 "index\ttalk\r\n\r\n3\tHi\r\n",
                 {{{"index", "3"}, {"talk", "Hi"}}}},
        TextCase{"ShortRowLeavesLaterColumnsOut",
                 "index,A1,A2,A3\n5,7",
                 {{{"index", "5"}, {"A1", "7"}}}},
        TextCase{"UnclosedQuoteTakesTheRestWithATrailingComma", "a,b,c\n\"x,y", {{{"a", "x,y,"}}}},
        TextCase{"QuotesInsideAnUnquotedCellAreDropped", "h\nsay \"hi\"", {{{"h", "say hi"}}}},
        TextCase{"LeadingTabIsTrimmedAway",
                 "index\ttalk\tlike\n\tHello\t2",
                 {{{"index", "Hello"}, {"talk", "2"}}}},
        TextCase{"LeadingCommaKeepsAnEmptyCell",
                 "index,talk,like\n,Hello,2",
                 {{{"index", ""}, {"talk", "Hello"}, {"like", "2"}}}},
        TextCase{"SeparatorsOnlyMakeARowOfEmptyValues",
                 "a,b,c\n,,,\n   \n",
                 {{{"a", ""}, {"b", ""}, {"c", ""}}}},
        TextCase{"EmptyTextHasNoRows", "", {}}, TextCase{"HeaderOnlyHasNoRows", "a,b\n", {}},
        TextCase{"ALoneQuoteCellCompletesAtOnce", "a,b\n\",x", {{{"a", ""}, {"b", "x"}}}},
        TextCase{"QuotedPiecesInATabLineRejoinWithAComma",
                 "a\tb\n\"x\ty\"\tz",
                 {{{"a", "x,y"}, {"b", "z"}}}},
        TextCase{"BlanksInsideTheQuotesStayButNotAtTheJoins",
                 "a,b\n\" x , y \",z",
                 {{{"a", " x,y "}, {"b", "z"}}}},
        TextCase{"QuotedSingleCell", "a,b,c\n1,\"2\",3", {{{"a", "1"}, {"b", "2"}, {"c", "3"}}}},
        TextCase{"ExtraCellsAreIgnored", "a\n1,2,3", {{{"a", "1"}}}},
        TextCase{"HeaderNamesAndCellsAreTrimmed", " a , b \n  1 , 2  ", {{{"a", "1"}, {"b", "2"}}}},
        TextCase{"CommasAndTabsMix", "a,b\tc\n1\t2,3", {{{"a", "1"}, {"b", "2"}, {"c", "3"}}}},
        TextCase{"EveryLineIsARowInFileOrder",
                 "n\n1\n\n2\n \t \n3",
                 {{{"n", "1"}}, {{"n", "2"}}, {{"n", "3"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GCSVParser, KeepsTheHeaderAsSplitUntrimmed) {
    GCSVParser reader;
    // Lines are cut at '\n' alone, so the last header name keeps its '\r' in strFields(). Column
    // lookup works with trimmed names, which is why other tests can ask for "talk" in such a file.
    reader.LoadString("index\ttalk\r\n3\tHi\r\n");
    EXPECT_EQ(reader.strFields(), (std::vector<std::string>{"index", "talk\r"}));
    // Each load replaces the header and does not add to it. Empty text leaves one empty name, not
    // an empty list.
    reader.LoadString("");
    EXPECT_EQ(reader.strFields(), (std::vector<std::string>{""}));
    reader.LoadString(" a ,b\"\n");
    EXPECT_EQ(reader.strFields(), (std::vector<std::string>{" a ", "b\""}));
}

TEST(GCSVParser, CallbackModeDeliversEachRowWithItsLineAndKeepsNone) {
    GCSVParser reader;
    std::vector<Row> seen;
    std::vector<int> lines;
    // The callback captures the reader because the row itself does not carry its line number;
    // rowLine() is asked while the row is being delivered.
    reader.SetCallback([&](const GCSVParser::RowMap& row) {
        seen.push_back(ToRow(row));
        lines.push_back(reader.rowLine());
        // The table counts as loaded after the last row, so code in a callback can't take
        // isLoaded() as a sign that the reader is ready.
        EXPECT_FALSE(reader.isLoaded());
    });
    reader.LoadString("a,b\n1,2\n\n3\n");
    EXPECT_EQ(seen, (std::vector<Row>{{{"a", "1"}, {"b", "2"}}, {{"a", "3"}}}));
    EXPECT_EQ(lines, (std::vector<int>{2, 4}));
    EXPECT_TRUE(reader.listData().empty());
    EXPECT_TRUE(reader.isLoaded());

    // Clearing the callback switches to stored rows.
    reader.SetCallback(nullptr);
    reader.LoadString("a\n9");
    // Still the two rows of the first load: the old callback got nothing from this one.
    EXPECT_EQ(seen.size(), 2u);
    ASSERT_EQ(reader.listData().size(), 1u);
    EXPECT_EQ(reader.listData()[0].at("a"), "9");
}

class CountingReader : public GCSVParser {
  public:
    // Counts the call and then passes it on; the base version still has to run for the table to
    // become unloaded.
    void Release() override {
        ++releases;
        GCSVParser::Release();
    }
    int releases = 0;
};

TEST(GCSVParser, LoadReleasesThroughTheOverrideAndReloadAppends) {
    CountingReader reader;
    reader.LoadString("a\n1");
    // LoadString itself made this call, which shows that it goes through the virtual method and
    // that a derived reader gets to drop its own data before new rows come in.
    EXPECT_EQ(reader.releases, 1);
    reader.Release();
    EXPECT_FALSE(reader.isLoaded());
    EXPECT_EQ(reader.listData().size(), 1u);  // rows stay
    reader.LoadString("a\n2");
    // One call from the first load, one made directly above and one from the second load.
    EXPECT_EQ(reader.releases, 3);
    // Release kept the row of the first load, so the new one lands behind it. Loading the same
    // text twice would repeat its rows.
    ASSERT_EQ(reader.listData().size(), 2u);
    EXPECT_EQ(reader.listData()[1].at("a"), "2");
}

TEST(GCSVParser, AColumnNamedTwiceFailsAtTheFirstRowThatReachesIt) {
    GCSVParser reader;
    // The name set here opens the error message.
    reader.file("Data/x");
    try {
        reader.LoadString("a,b, a\n1,2\n1,2,3\n4,5,6\n");
        FAIL() << "no error";
    } catch (const GCSVParser::DuplicateColumnError& e) {
        // The error carries the trimmed name, not the " a" of the header.
        EXPECT_EQ(e.column(), "a");
        EXPECT_EQ(e.line(), 3);
        EXPECT_STREQ(e.what(), "Data/x: line 3: column \"a\" is named twice in the header");
    }
    // The exception leaves the table unloaded although it already holds a row, so a caller that
    // finds rows can't conclude that the load was complete.
    EXPECT_FALSE(reader.isLoaded());
    ASSERT_EQ(reader.listData().size(), 1u);  // the row before the failure was delivered
    EXPECT_EQ(ToRow(reader.listData()[0]), (Row{{"a", "1"}, {"b", "2"}}));

    // A header whose twin no row reaches loads.
    reader.LoadString("a,b,a\n1,2\n");
    EXPECT_TRUE(reader.isLoaded());
}

TEST(GCSVParser, RowMapLooksColumnsUp) {
    GCSVParser reader;
    // Wide enough to take the sorted lookup.
    reader.LoadString("c0,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11\n0,1,2,3,4,5,6,7,8,9,10\na\n");
    const auto& wide = reader.listData()[0];
    // The header has twelve columns and this line eleven cells. The size counts the cells present,
    // so c11 is known to the header but absent from the row.
    EXPECT_EQ(wide.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(wide.at("c" + std::to_string(i)), std::to_string(i));
    EXPECT_FALSE(wide.contains("c11"));
    EXPECT_FALSE(wide.find("nope").has_value());
    // at() throws for an absent cell where find() returns an empty optional, so at() suits columns
    // that a row is sure to have.
    EXPECT_THROW(wide.at("c11"), std::out_of_range);

    const auto& narrow = reader.listData()[1];
    EXPECT_EQ(narrow.size(), 1u);
    EXPECT_EQ(narrow.find("c0"), std::optional<std::string_view>("a"));
    EXPECT_FALSE(narrow.contains("c1"));
    // A default-made map belongs to no header, and a lookup in it has to answer without one.
    EXPECT_FALSE(GCSVParser::RowMap().contains("c0"));
}

// Reaches the protected cell readers.
class CellReader : public GCSVParser {
  public:
    using GCSVParser::GetItem_Float;
    using GCSVParser::GetItem_Int;
    using GCSVParser::GetItem_Int16;
    using GCSVParser::GetItem_Int32;
    using GCSVParser::GetItem_Str;
    using GCSVParser::GetItem_UInt16;
    using GCSVParser::GetItem_UInt32;
};

TEST(GCSVParser, CellReadersFallBackForMissingOrUnparsableCells) {
    GCSVParser reader;
    reader.LoadString(
        "int,big,neg,float,text,bad\n"
        " 42 ,40000,-1,\"1,234.5\",Hello there,4.5\n"
        "7\n");
    // This line holds one cell for each kind of reading: a padded number, one too large for int16,
    // a negative one, one with a thousands comma, a text and a fraction.
    const auto& row = reader.listData()[0];
    EXPECT_EQ(CellReader::GetItem_Int(row, "int"), 42);
    EXPECT_EQ(CellReader::GetItem_Int32(row, "neg"), -1);
    // "4.5" is not cut down to 4: a cell that is not a whole number in full gives 0.
    EXPECT_EQ(CellReader::GetItem_Int(row, "bad"), 0);
    // 40000 is above 32767, so it gives 0 and does not wrap to -25536. The unsigned reader below
    // has room up to 65535 and returns it.
    EXPECT_EQ(CellReader::GetItem_Int16(row, "big"), 0);
    EXPECT_EQ(CellReader::GetItem_Int16(row, "neg"), -1);
    EXPECT_EQ(CellReader::GetItem_UInt16(row, "big"), 40000);
    // A negative cell read as unsigned gives 0, not 65535.
    EXPECT_EQ(CellReader::GetItem_UInt16(row, "neg"), 0);
    EXPECT_EQ(CellReader::GetItem_UInt32(row, "neg"), 0u);
    // The quotes keep "1,234.5" in one cell, and the float reader passes over the comma in it.
    EXPECT_FLOAT_EQ(CellReader::GetItem_Float(row, "float"), 1234.5f);
    EXPECT_FLOAT_EQ(CellReader::GetItem_Float(row, "bad"), 4.5f);
    EXPECT_EQ(CellReader::GetItem_Str(row, "text"), "Hello there");

    // This row has a cell for "int" alone. A missing cell, and below a column that the header
    // lacks, give 0 or an empty text and no exception, so callers can't tell a missing cell from a
    // stored 0.
    const auto& shortRow = reader.listData()[1];
    EXPECT_EQ(CellReader::GetItem_Int(shortRow, "big"), 0);
    EXPECT_EQ(CellReader::GetItem_Float(shortRow, "float"), 0.0f);
    EXPECT_EQ(CellReader::GetItem_Str(shortRow, "text"), "");
    EXPECT_EQ(CellReader::GetItem_Int(shortRow, "no such column"), 0);
}

}  // namespace
