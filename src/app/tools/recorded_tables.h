// The five dialogue tables as the writer's tools see them: read by the game's own reader from
// an asset root, every row kept with the line it came from, and the findings about them, each
// one line naming the file, the row and the column:
//
//   warning: Data/interview - dSay.csv: row 4 (line 6), column "talk": same text as row 2
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/g_csv_parser.h"

namespace talkisle::app {

// In the game's load order.
enum Table { kSay, kQuestion, kAnswer, kJob, kGreeting, kTableCount };

struct TableColumns {
    const char* key;                   // text resource key, e.g. "Data/interview - dSay"
    std::vector<const char*> numbers;  // integer columns
    std::vector<const char*> texts;    // text columns
    std::vector<const char*> ids;      // the say ids among the integer columns
};
extern const std::array<TableColumns, kTableCount> kTableColumns;

// The id that marks a row of the answer or question table unused (all three ids).
inline constexpr int32_t kUnusedId = -1;

// One table read by the game's reader, every row kept with the line it came from.
class RecordedTable : public GCSVParser {
  public:
    struct Row {
        RowMap cells;
        int line = 0;
    };

    RecordedTable() {
        SetCallback([this](const RowMap& row) { rows.push_back({row, rowLine()}); });
    }

    std::vector<Row> rows;
    std::string name;  // file name relative to the asset root, for messages
    std::filesystem::path path;
    bool found = false;
    int failedLine = 0;  // the line where the game's load failed, or 0

    // The text of the file as it is on disk, split at line feeds (line n at index n - 1).
    std::vector<std::string> RawLines() const;
};

class RecordedTables {
  public:
    // Loads the five tables under `root`/Data exactly as the game does.
    explicit RecordedTables(const std::filesystem::path& root);
    RecordedTables(const RecordedTables&) = delete;
    RecordedTables& operator=(const RecordedTables&) = delete;

    RecordedTable& operator[](Table t) { return tables_[t]; }
    const RecordedTable& operator[](Table t) const { return tables_[t]; }

    size_t size(Table t) const { return tables_[t].rows.size(); }
    bool Within(int32_t id, Table t) const { return id >= 0 && static_cast<size_t>(id) < size(t); }
    // The cell read as the game reads it (0 when missing or not a number).
    int32_t Value(Table t, size_t row, std::string_view column) const;
    // Whether the cell holds a whole number the game reads as written.
    bool HasNumber(Table t, size_t row, std::string_view column) const;
    // The cell text, empty when the row has none.
    std::string_view Text(Table t, size_t row, std::string_view column) const;
    // A row of the answer or question table whose three ids are all -1.
    bool IsUnusedRow(Table t, size_t row) const;
    // The say text of a say id within the say table.
    std::string_view Say(int32_t id) const { return Text(kSay, static_cast<size_t>(id), "talk"); }
    int32_t Like(int32_t id) const { return Value(kSay, static_cast<size_t>(id), "like"); }

  private:
    std::array<RecordedTable, kTableCount> tables_;
};

// Where a finding is: a row (and its line) or just a line of the file, and a column.
struct Place {
    Table table;
    int row = -1;  // position among the data rows, or -1
    int line = 0;  // line of the file, or 0
    std::string column;

    static Place Cell(const RecordedTables& tables, Table t, size_t row, std::string_view column);
    static Place Header(Table t, std::string_view column) {
        return {t, -1, 1, std::string(column)};
    }
    static Place File(Table t) { return {t, -1, 0, {}}; }
};

struct Finding {
    bool error = false;
    Place place;
    std::string what;
};

// Collects findings and prints each as one line as it comes.
class Findings {
  public:
    Findings(const RecordedTables& tables, std::ostream* out) : tables_(tables), out_(out) {}

    void Error(Place place, std::string what) { Add(true, std::move(place), std::move(what)); }
    void Warning(Place place, std::string what) { Add(false, std::move(place), std::move(what)); }

    // The finding as one line, as it is printed.
    std::string Line(const Finding& finding) const;

    int errors() const { return errors_; }
    int warnings() const { return warnings_; }
    const std::vector<Finding>& all() const { return all_; }

  private:
    void Add(bool error, Place place, std::string what);

    const RecordedTables& tables_;
    std::ostream* out_;
    std::vector<Finding> all_;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace talkisle::app
