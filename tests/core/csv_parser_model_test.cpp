// The table reader against a plain byte-by-byte reading of its rules, on generated texts that
// put separators, quotes and blanks at every place of the reader's 64-byte blocks and its short
// copies; rows that outlive their load; the column lookup for names of every length.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/csv_column_hash.h"
#include "core/csv_scan.h"
#include "core/g_csv_parser.h"
#include "platform/device/log.h"
#include "test_support/log_lines.h"

namespace {

using Row = std::vector<std::pair<std::string, std::string>>;

// Covers the blank and the codes 9 to 13, which include line feed and carriage return. Written out
// so that neither the locale nor a negative char plays a part, as they would with std::isspace.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// A tab is both a separator and a blank, so the order of trimming and splitting in Model() decides
// what it does.
bool IsSeparator(char c) {
    return c == ',' || c == '\t';
}
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}
// Gives one part more than there are separators: "a,,b" yields three parts with an empty one in
// the middle, and an empty text yields one empty part. Callers may thus read the first part
// unchecked.
std::vector<std::string> Split(const std::string& s, bool (*at)(char)) {
    std::vector<std::string> parts{""};
    for (char c : s) {
        if (at(c))
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}
// Drops every quote, not just the outer pair, so a doubled quote is no escape for a single one.
std::string WithoutQuotes(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '"') out += c;
    return out;
}

// The reader's rules as its header states them, one step at a time (header without twins).
std::vector<Row> Model(const std::string& text) {
    const std::vector<std::string> lines = Split(text, [](char c) { return c == '\n'; });
    std::vector<std::string> names;
    // Header names are split before any trimming, and they keep their quotes, unlike the cells
    // below.
    for (const std::string& f : Split(lines[0], IsSeparator)) names.push_back(Trim(f));
    std::vector<Row> rows;
    for (size_t l = 1; l < lines.size(); ++l) {
        // The whole line is trimmed before it is split, so tabs at its ends vanish instead of
        // making empty cells, while commas there still do. A carriage return before the line feed
        // goes the same way.
        const std::string piece = Trim(lines[l]);
        if (piece.empty()) continue;
        std::vector<std::string> cells = Split(piece, IsSeparator);
        for (std::string& c : cells) c = Trim(c);
        Row row;
        size_t next = 0;
        // Stops at the shorter side: a short line gives a row with fewer columns, and cells beyond
        // the last column are ignored.
        for (size_t k = 0; k < names.size() && next < cells.size(); ++k) {
            std::string value = cells[next++];
            // A cell that starts with a quote takes in the following cells until one ends with a
            // quote. For columns n and t, the line "a , b",c gives n = a,b and t = c: the blanks
            // are already trimmed, and the join uses a comma even where the text had a tab. A cell
            // that is a single quote counts as closed at once.
            if (!value.empty() && value.front() == '"') {
                while (value.empty() || value.back() != '"') {
                    value += ',';
                    // The comma is added before this check, so a quote left open at the end of the
                    // line leaves a trailing comma: "y becomes y, in the result.
                    if (next == cells.size()) break;
                    value += cells[next++];
                }
            }
            row.emplace_back(names[k], WithoutQuotes(value));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Copies names and cells into plain strings in the order the map yields them, so a comparison
// covers column order too.
Row ToRow(const GCSVParser::RowMap& map) {
    Row row;
    for (auto [column, cell] : map) row.emplace_back(column, cell);
    return row;
}

// Text from a small alphabet weighted towards what the reader treats specially, in lines long
// enough to cross several blocks, with header names unique so no load fails.
std::string RandomTable(std::mt19937& gen, int columns) {
    static const char* kPieces[] = {
        ",",  "\t", "\"", " ", "\r", "\v", "ab", "x", "a long cell that runs past one short copy",
        "\n", ", ", "\" "};
    std::string text;
    for (int k = 0; k < columns; ++k) text += (k ? "," : "") + ("c" + std::to_string(k));
    text += '\n';
    // From 0 to 399 pieces. With none, the text is a header and an empty line, which must give no
    // rows.
    const int pieces = static_cast<int>(gen() % 400);
    for (int i = 0; i < pieces; ++i) text += kPieces[gen() % std::size(kPieces)];
    return text;
}

class ReaderModel : public ::testing::Test {
  protected:
    CapturedLog log_;  // unclosed quotes warn
};

TEST_F(ReaderModel, BothModesMatchTheRulesOnGeneratedTables) {
    // A fixed seed, and plain remainders instead of library distributions, so a failing table
    // comes up again on each run.
    std::mt19937 gen(7);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = RandomTable(gen, 1 + static_cast<int>(gen() % 40));
        const std::vector<Row> expected = Model(text);

        GCSVParser stored;
        stored.LoadString(text);
        std::vector<Row> storedRows;
        for (const auto& row : stored.listData()) storedRows.push_back(ToRow(row));
        ASSERT_EQ(storedRows, expected) << "text: " << ::testing::PrintToString(text);

        GCSVParser streamed;
        std::vector<Row> streamedRows;
        // Set before the load: with a callback the rows are collected as they are delivered, and
        // without one they are read from listData() afterwards.
        streamed.SetCallback(
            [&](const GCSVParser::RowMap& row) { streamedRows.push_back(ToRow(row)); });
        streamed.LoadString(text);
        ASSERT_EQ(streamedRows, expected) << "text: " << ::testing::PrintToString(text);
    }
}

TEST_F(ReaderModel, AQuoteOrSeparatorInTheLastBytesOfTheTextIsSeen) {
    // Each text ends at a different place of a block, so the last block is read from a copy.
    for (size_t pad = 0; pad < 70; ++pad) {
        // The text is pad + 7 bytes long, so lengths run from 7 to 76 and the end falls on every
        // position of a 64-byte block. The open quote makes the expected second cell "y,".
        const std::string text = "a,b\n" + std::string(pad, 'x') + ",\"y";
        GCSVParser reader;
        reader.LoadString(text);
        ASSERT_EQ(reader.listData().size(), 1u);
        EXPECT_EQ(ToRow(reader.listData()[0]), (Row{{"a", std::string(pad, 'x')}, {"b", "y,"}}))
            << pad;
    }
}

TEST(GCSVParserRows, CopiesOutliveLaterRowsAndTheReader) {
    std::vector<GCSVParser::RowMap> kept;
    {
        GCSVParser streamed;
        // The skipped rows make the reader move on after a row was kept, which would show if a
        // copy still shared storage that is filled again.
        streamed.SetCallback([&](const GCSVParser::RowMap& row) {
            if (row.at("n") != "skip") kept.push_back(row);
        });
        streamed.LoadString("n,t\n1,one\nskip,x\n2,two\nskip,y\n3,three\n");
        GCSVParser stored;
        stored.LoadString("n,t\n4,four\n");
        kept.push_back(stored.listData()[0]);
    }
    ASSERT_EQ(kept.size(), 4u);
    const std::vector<Row> expected = {{{"n", "1"}, {"t", "one"}},
                                       {{"n", "2"}, {"t", "two"}},
                                       {{"n", "3"}, {"t", "three"}},
                                       {{"n", "4"}, {"t", "four"}}};
    // Runs after both readers are gone, so the kept rows must hold everything they need.
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ToRow(kept[i]), expected[i]);
}

TEST(GCSVParserColumns, FindsNamesOfEveryLengthAndNothingElse) {
    std::vector<std::string> fields;
    // Name n sits at index n, and the empty name at index 0 counts as a real column.
    for (size_t n = 0; n <= 40; ++n) fields.push_back(std::string(n, 'a'));
    // Each has the length of a name above and differs from it only in the last byte, so a lookup
    // that skips the tail of a name would return the wrong index.
    for (size_t n = 1; n <= 40; ++n) fields.push_back(std::string(n - 1, 'a') + 'b');
    fields.push_back(std::string(20, 'a') + "x" + std::string(19, 'a'));  // differs mid-way
    const GCSVParser::Columns columns(fields);
    for (size_t k = 0; k < fields.size(); ++k)
        EXPECT_EQ(columns.Find(fields[k]), static_cast<int>(k));
    EXPECT_EQ(columns.Find(std::string(41, 'a')), -1);
    // Same length as the last field and different in one middle byte, so comparing only length,
    // start and end would take it for a match.
    EXPECT_EQ(columns.Find(std::string(20, 'a') + "y" + std::string(19, 'a')), -1);
    EXPECT_EQ(columns.Find("ba"), -1);

    // A copy keeps its own names.
    auto copy = std::make_unique<GCSVParser::Columns>(columns);
    const GCSVParser::Columns moved = *copy;
    // Frees the object that the second copy was made from; names still pointing into it would
    // break the lookup below.
    copy.reset();
    EXPECT_EQ(moved.Find(fields.back()), static_cast<int>(fields.size() - 1));
}

TEST(GCSVParserColumns, AWideHeaderFindsEveryColumn) {
    std::vector<std::string> fields;
    for (int k = 0; k < 5000; ++k) fields.push_back("column " + std::to_string(k));
    const GCSVParser::Columns columns(fields);
    // Stops at the first wrong index instead of reporting thousands.
    for (int k = 0; k < 5000; ++k) ASSERT_EQ(columns.Find(fields[static_cast<size_t>(k)]), k);
    EXPECT_EQ(columns.Find("column 5000"), -1);
}

TEST(CsvScan, WideMaskMatchesTheByteByByteOne) {
    std::mt19937 gen(3);
    // The last two hex bytes are negative where char is signed, and the zero byte must not end the
    // scan of a block.
    const char alphabet[] = {',', '\t', '"', 'a', ' ', '\0', '\x80', '\xff', ';', '\n'};
    char block[csv_scan::kBlock];
    for (int round = 0; round < 20000; ++round) {
        for (char& c : block) c = alphabet[gen() % std::size(alphabet)];
        ASSERT_EQ(csv_scan::StopMask(block), csv_scan::StopMaskPortable(block));
    }
}

}  // namespace
