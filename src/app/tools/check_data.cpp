#include "app/tools/check_data.h"

#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <ostream>
#include <unordered_map>

#include "core/g_csv_manager.h"
#include "core/g_csv_parser.h"
#include "core/g_value_parse.h"
#include "platform/assets/asset_root.h"

namespace talkisle::app {

namespace {

namespace fs = std::filesystem;

// A table read by the game's reader, every row kept with the line it came from.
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
    bool found = false;
    int failedLine = 0;  // the line where the game's load failed, or 0
};

struct TableColumns {
    const char* key;
    std::vector<const char*> numbers;  // integer columns
    std::vector<const char*> texts;    // text columns
};

// The id that marks a row of the answer or question table unused (all three ids).
constexpr int32_t kUnusedId = -1;

// In the game's load order.
enum Table { kSay, kQuestion, kAnswer, kJob, kGreeting, kTableCount };
const std::array<TableColumns, kTableCount> kTableColumns = {{
    {"Data/interview - dSay", {"index", "like"}, {"talk"}},
    {"Data/interview - dQuestion", {"index", "Q1", "Q2", "Q3"}, {}},
    {"Data/interview - dAnswer", {"index", "A1", "A2", "A3"}, {}},
    {"Data/interview - dJob", {"index"}, {"talk"}},
    {"Data/interview - dGreeding", {"index", "greeding"}, {}},
}};

// Restores the asset root when the check ends.
class ScopedAssetRoot {
  public:
    explicit ScopedAssetRoot(fs::path root) : saved_(engine::AssetRoot::Get()) {
        engine::AssetRoot::Set(std::move(root));
    }
    ~ScopedAssetRoot() { engine::AssetRoot::Set(saved_); }
    ScopedAssetRoot(const ScopedAssetRoot&) = delete;
    ScopedAssetRoot& operator=(const ScopedAssetRoot&) = delete;

  private:
    fs::path saved_;
};

int Utf8Length(std::string_view s) {
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

class Checker {
  public:
    Checker(std::array<RecordedTable, kTableCount>& tables, std::ostream& out)
        : t_(tables), out_(out) {}

    void Run() {
        for (int i = 0; i < kTableCount; ++i) CheckStructure(static_cast<Table>(i));
        if (!t_[kSay].found) return;  // every link points into the say table
        CheckLinks();
        CheckReach();
    }

    int errors = 0;
    int warnings = 0;

  private:
    // ---- Findings ----
    void Error(const RecordedTable& t, const std::string& where, const std::string& what) {
        ++errors;
        out_ << "error: " << t.name << ": " << where << what << '\n';
    }
    void Warning(const RecordedTable& t, const std::string& where, const std::string& what) {
        ++warnings;
        out_ << "warning: " << t.name << ": " << where << what << '\n';
    }
    static std::string At(const RecordedTable& t, size_t row, std::string_view column) {
        return fmt::format("row {} (line {}), column \"{}\": ", row, t.rows[row].line, column);
    }

    // ---- One table on its own ----
    void CheckStructure(Table which) {
        RecordedTable& t = t_[which];
        const TableColumns& columns = kTableColumns[which];
        if (!t.found) {
            Error(t, "", "file not found");
            return;
        }
        // Header: each column once, every column the game reads present.
        const GCSVParser::Columns header(t.strFields());
        for (size_t k = 0; k < header.size(); ++k) {
            if (header.EarlierTwin(k) < 0) continue;
            std::string what = "named twice in the header";
            if (t.failedLine > 0)
                what += fmt::format(" (the game's load fails at line {})", t.failedLine);
            Error(t, fmt::format("line 1, column \"{}\": ", header.name(k)), what);
        }
        auto present = [&](const char* column) {
            if (header.Find(column) >= 0) return true;
            Error(t, fmt::format("line 1, column \"{}\": ", column),
                  "missing from the header (every row reads it as 0 or empty)");
            return false;
        };
        for (const char* column : columns.numbers) {
            if (!present(column)) continue;
            for (size_t r = 0; r < t.rows.size(); ++r) {
                auto cell = t.rows[r].cells.find(column);
                int32_t value = 0;
                if (!cell)
                    Error(t, At(t, r, column), "no cell (the game reads 0)");
                else if (!GValueParse::TryIntParse(*cell, value))
                    Error(t, At(t, r, column),
                          fmt::format("\"{}\" is not a whole number (the game reads 0)", *cell));
            }
        }
        for (const char* column : columns.texts) {
            if (!present(column)) continue;
            for (size_t r = 0; r < t.rows.size(); ++r) {
                auto cell = t.rows[r].cells.find(column);
                if (!cell)
                    Error(t, At(t, r, column), "no cell (the game shows empty text)");
                else if (cell->empty())
                    Warning(t, At(t, r, column), "empty text");
                else if (Utf8Length(*cell) > kBubbleTextMax)
                    Warning(t, At(t, r, column),
                            fmt::format("{} characters, more than a speech bubble holds ({})",
                                        Utf8Length(*cell), kBubbleTextMax));
            }
        }
        if ((which == kJob || which == kGreeting) && t.rows.empty())
            Error(t, "", "no data rows (the game needs at least one)");
    }

    // ---- Links between the tables ----
    static int32_t Value(const RecordedTable& t, size_t row, const char* column) {
        return GValueParse::IntParse(t.rows[row].cells.find(column));
    }
    static bool Within(int32_t id, const RecordedTable& t) {
        return id >= 0 && static_cast<size_t>(id) < t.rows.size();
    }

    // Each say id of `column` in table `which` must be a say row and, when `needs` is given,
    // have a row in that table too, one that is not marked unused.
    void CheckIds(Table which, const char* column, Table needs, const char* role) {
        const RecordedTable& t = t_[which];
        const RecordedTable& say = t_[kSay];
        const RecordedTable& target = t_[needs];
        for (size_t r = 0; r < t.rows.size(); ++r) {
            if (!t.rows[r].cells.contains(column)) continue;  // reported already
            if (IsUnusedRow(which, r)) continue;
            const int32_t id = Value(t, r, column);
            if (!Within(id, say)) {
                Error(t, At(t, r, column),
                      fmt::format("say id {} is not a row of the say table ({} rows)", id,
                                  say.rows.size()));
            } else if (target.found && !Within(id, target)) {
                Error(t, At(t, r, column),
                      fmt::format("{} {} has no row in {} ({} rows)", role, id, target.name,
                                  target.rows.size()));
            } else if (target.found && IsUnusedRow(needs, static_cast<size_t>(id))) {
                Error(t, At(t, r, column),
                      fmt::format("{} {} needs its row in {}, which is marked unused", role, id,
                                  target.name));
            }
        }
    }

    // A row of the answer or question table whose three ids are all -1: it only keeps the
    // rows after it in place, and the game must never read it.
    bool IsUnusedRow(Table which, size_t row) const {
        if (which != kAnswer && which != kQuestion) return false;
        const GCSVParser::RowMap& cells = t_[which].rows[row].cells;
        for (const char* column : kTableColumns[which].numbers) {
            if (std::string_view(column) == "index") continue;
            int32_t id = 0;
            auto cell = cells.find(column);
            if (!cell || !GValueParse::TryIntParse(*cell, id) || id != kUnusedId) return false;
        }
        return true;
    }

    void CheckLinks() {
        CheckIds(kGreeting, "greeding", kAnswer, "player line");
        for (const char* column : {"A1", "A2", "A3"})
            CheckIds(kAnswer, column, kQuestion, "answer line");
        for (const char* column : {"Q1", "Q2", "Q3"})
            CheckIds(kQuestion, column, kAnswer, "player line");
    }

    // ---- Lines a greeting leads to ----
    void CheckReach() {
        const RecordedTable& say = t_[kSay];
        if (t_[kGreeting].rows.empty()) return;  // an error already; every line would be unreached
        std::vector<char> reached(say.rows.size(), 0);
        std::vector<int32_t> players;  // player lines to follow
        auto reach = [&](int32_t id) {
            if (!Within(id, say) || reached[static_cast<size_t>(id)]) return false;
            reached[static_cast<size_t>(id)] = 1;
            return true;
        };
        for (size_t r = 0; r < t_[kGreeting].rows.size(); ++r) {
            const int32_t id = Value(t_[kGreeting], r, "greeding");
            if (reach(id)) players.push_back(id);
        }
        // Player line -> its answers -> their follow-ups, which are player lines again. A line
        // can be both, so a line reached one way is still followed the other way.
        std::vector<char> followedAsPlayer(say.rows.size(), 0);
        std::vector<char> followedAsAnswer(say.rows.size(), 0);
        for (int32_t id : players) followedAsPlayer[static_cast<size_t>(id)] = 1;
        while (!players.empty()) {
            const int32_t p = players.back();
            players.pop_back();
            if (!Within(p, t_[kAnswer])) continue;
            for (const char* a : {"A1", "A2", "A3"}) {
                const int32_t answer = Value(t_[kAnswer], static_cast<size_t>(p), a);
                if (!Within(answer, say) || followedAsAnswer[static_cast<size_t>(answer)]) continue;
                followedAsAnswer[static_cast<size_t>(answer)] = 1;
                reach(answer);
                if (!Within(answer, t_[kQuestion])) continue;
                for (const char* q : {"Q1", "Q2", "Q3"}) {
                    const int32_t next = Value(t_[kQuestion], static_cast<size_t>(answer), q);
                    if (!Within(next, say) || followedAsPlayer[static_cast<size_t>(next)]) continue;
                    followedAsPlayer[static_cast<size_t>(next)] = 1;
                    reach(next);
                    players.push_back(next);
                }
            }
        }
        for (size_t r = 0; r < say.rows.size(); ++r)
            if (!reached[r]) Warning(say, At(say, r, "talk"), "no greeting leads to this line");
    }

    std::array<RecordedTable, kTableCount>& t_;
    std::ostream& out_;
};

}  // namespace

int CheckData(const std::string& dir, std::ostream& out, std::ostream& err) {
    const fs::path root = dir.empty() ? engine::AssetRoot::Get() : fs::path(dir);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        err << "check-data: " << root.string() << ": not a folder\n";
        return 2;
    }

    std::array<RecordedTable, kTableCount> tables;
    {
        // Load exactly as the game does: registered in order, one Load() per table.
        ScopedAssetRoot scoped(root);
        GCSVManager manager;
        for (int i = 0; i < kTableCount; ++i) {
            const std::string key = kTableColumns[i].key;
            RecordedTable& t = tables[i];
            // The reader takes the .csv file, else the .txt one.
            t.name = fs::exists(root / (key + ".txt"), ec) && !fs::exists(root / (key + ".csv"), ec)
                         ? key + ".txt"
                         : key + ".csv";
            manager.Add(t, key);
        }
        while (manager.Load()) {
        }
        for (int i = 0; i < kTableCount; ++i)
            tables[i].failedLine = manager.listLoad()[i].failedLine;
        for (RecordedTable& t : tables) t.found = t.isLoaded() || t.failedLine > 0;
    }

    Checker checker(tables, out);
    checker.Run();
    err << fmt::format("check-data: {}: {} errors, {} warnings\n", (root / "Data").string(),
                       checker.errors, checker.warnings);
    return checker.errors > 0 ? 1 : 0;
}

}  // namespace talkisle::app
