/*
 * Loads the dialogue tables through the game's CSV manager, then answers lookups by table, row and
 * column name and turns findings into printed lines. The constructor does all the loading; the
 * lookups read the stored rows without checking the row number, so callers must keep it below
 * size(t). Findings refers to the tables for their file names, so the tables must outlive it.
 */
#include "app/tools/recorded_tables.h"

#include <fmt/format.h>

#include <fstream>
#include <ostream>

#include "app/tools/scoped_asset_root.h"
#include "core/g_csv_manager.h"
#include "core/g_value_parse.h"

namespace talkisle::app {

namespace fs = std::filesystem;

// Entries stand in the order of the Table enum, which indexes both this array and tables_.
const std::array<TableColumns, kTableCount> kTableColumns = {{
    {"Data/interview - dSay", {"index", "like"}, {"talk"}, {}},
    {"Data/interview - dQuestion", {"index", "Q1", "Q2", "Q3"}, {}, {"Q1", "Q2", "Q3"}},
    {"Data/interview - dAnswer", {"index", "A1", "A2", "A3"}, {}, {"A1", "A2", "A3"}},
    {"Data/interview - dJob", {"index"}, {"talk"}, {}},
    {"Data/interview - dGreeding", {"index", "greeding"}, {}, {"greeding"}},
}};

std::vector<std::string> RecordedTable::RawLines() const {
    // Binary mode keeps carriage returns on every platform. A file that cannot be opened gives no
    // lines.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

RecordedTables::RecordedTables(const fs::path& root) {
    // Exactly as the game loads them: registered in order, one Load() per table.
    ScopedAssetRoot scoped(root);
    GCSVManager manager;
    // With an error code, a file query that fails counts as absent instead of throwing.
    std::error_code ec;
    for (int i = 0; i < kTableCount; ++i) {
        const std::string key = kTableColumns[i].key;
        // Taken by reference, since the row callback holds the address of the table it was built
        // in.
        RecordedTable& t = tables_[i];
        // The reader takes the .csv file, else the .txt one.
        t.name = fs::exists(root / (key + ".txt"), ec) && !fs::exists(root / (key + ".csv"), ec)
                     ? key + ".txt"
                     : key + ".csv";
        t.path = root / t.name;
        manager.Add(t, key);
    }
    while (manager.Load()) {
    }
    for (int i = 0; i < kTableCount; ++i) {
        tables_[i].failedLine = manager.listLoad()[i].failedLine;
        // A table that neither loaded nor failed at a line counts as not found.
        tables_[i].found = tables_[i].isLoaded() || tables_[i].failedLine > 0;
    }
}

int32_t RecordedTables::Value(Table t, size_t row, std::string_view column) const {
    return GValueParse::IntParse(tables_[t].rows[row].cells.find(column));
}

// Tells a written 0 from the 0 that Value gives for a missing cell.
bool RecordedTables::HasNumber(Table t, size_t row, std::string_view column) const {
    auto cell = tables_[t].rows[row].cells.find(column);
    int32_t value = 0;
    return cell && GValueParse::TryIntParse(*cell, value);
}

std::string_view RecordedTables::Text(Table t, size_t row, std::string_view column) const {
    return tables_[t].rows[row].cells.find(column).value_or(std::string_view());
}

bool RecordedTables::IsUnusedRow(Table t, size_t row) const {
    if (t != kAnswer && t != kQuestion) return false;
    // Ids -1, -1, -1 make the row unused; -1, 4, -1 do not.
    for (const char* column : kTableColumns[t].ids)
        if (!HasNumber(t, row, column) || Value(t, row, column) != kUnusedId) return false;
    return true;
}

Place Place::Cell(const RecordedTables& tables, Table t, size_t row, std::string_view column) {
    return {t, static_cast<int>(row), tables[t].rows[row].line, std::string(column)};
}

std::string Findings::Line(const Finding& f) const {
    std::string where;
    if (f.place.row >= 0)
        where = fmt::format("row {} (line {}), column \"{}\": ", f.place.row, f.place.line,
                            f.place.column);
    else if (f.place.line > 0)
        where = fmt::format("line {}, column \"{}\": ", f.place.line, f.place.column);
    return fmt::format("{}: {}: {}{}", f.error ? "error" : "warning", tables_[f.place.table].name,
                       where, f.what);
}

void Findings::Add(bool error, Place place, std::string what) {
    (error ? errors_ : warnings_)++;
    // The arguments are moved from here, so the line below is made from the stored finding.
    // Without a stream the finding is still kept and counted.
    all_.push_back({error, std::move(place), std::move(what)});
    if (out_) *out_ << Line(all_.back()) << '\n';
}

}  // namespace talkisle::app
