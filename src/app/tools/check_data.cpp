/*
 * Checks the dialogue tables in layers: the shape of each table, the ids that link them, then the
 * say rows the greetings lead to. Checker reports into a Findings object that CheckTables also
 * hands to the raw text checks and the writer's warnings. CheckData is the command around it: it
 * settles the folder, reads the tables, adds the problems of templates and scenes, and turns the
 * joint error count into the exit status.
 */
#include "app/tools/check_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/content_check.h"
#include "app/tools/dialogue_reach.h"
#include "app/tools/dialogue_warnings.h"
#include "app/tools/raw_text_checks.h"
#include "app/tools/recorded_tables.h"
#include "platform/assets/asset_root.h"

namespace talkisle::app {

namespace {

namespace fs = std::filesystem;

// Counts code points by skipping UTF-8 continuation bytes (binary 10xxxxxx). An e with an acute
// accent is the bytes C3 A9 and counts as 1, so accented text is not charged double against the
// bubble limit.
int Utf8Length(std::string_view s) {
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Holds references only, so the tables and the findings must outlive it.
class Checker {
  public:
    Checker(const RecordedTables& tables, Findings& findings) : t_(tables), f_(findings) {}

    void Run() {
        // Structure is checked for every table before the early return below, so a missing say
        // file does not hide problems in the other files.
        for (int i = 0; i < kTableCount; ++i) CheckStructure(static_cast<Table>(i));
        if (!t_[kSay].found) return;  // every link points into the say table
        CheckLinks();
        CheckReach();
    }

  private:
    Place At(Table t, size_t row, std::string_view column) const {
        return Place::Cell(t_, t, row, column);
    }

    // ---- One table on its own ----
    void CheckStructure(Table which) {
        const RecordedTable& t = t_[which];
        const TableColumns& columns = kTableColumns[which];
        // A missing table gets this one finding; going on would add a missing-column error for
        // each of its columns.
        if (!t.found) {
            f_.Error(Place::File(which), "file not found");
            return;
        }
        // Header: each column once, every column the game reads present.
        const GCSVParser::Columns header(t.strFields());
        // Only the later of two equal names is reported: for a header A, B, A that is the third
        // column.
        for (size_t k = 0; k < header.size(); ++k) {
            if (header.EarlierTwin(k) < 0) continue;
            std::string what = "named twice in the header";
            if (t.failedLine > 0)
                what += fmt::format(" (the game's load fails at line {})", t.failedLine);
            f_.Error(Place::Header(which, header.name(k)), what);
        }
        // Reports an absent column once and returns false, so the loops below skip it instead of
        // repeating the finding for each row.
        auto present = [&](const char* column) {
            if (header.Find(column) >= 0) return true;
            f_.Error(Place::Header(which, column),
                     "missing from the header (every row reads it as 0 or empty)");
            return false;
        };
        for (const char* column : columns.numbers) {
            if (!present(column)) continue;
            for (size_t r = 0; r < t.rows.size(); ++r) {
                // A null pointer means the row has no such cell, which is reported apart from a
                // cell whose text is not a number.
                auto cell = t.rows[r].cells.find(column);
                if (!cell)
                    f_.Error(At(which, r, column), "no cell (the game reads 0)");
                else if (!t_.HasNumber(which, r, column))
                    f_.Error(At(which, r, column),
                             fmt::format("\"{}\" is not a whole number (the game reads 0)", *cell));
            }
        }
        for (const char* column : columns.texts) {
            if (!present(column)) continue;
            for (size_t r = 0; r < t.rows.size(); ++r) {
                // The null test has to come before the cell is dereferenced. The length limit is
                // inclusive: 60 characters pass and 61 give a warning.
                auto cell = t.rows[r].cells.find(column);
                if (!cell)
                    f_.Error(At(which, r, column), "no cell (the game shows empty text)");
                else if (cell->empty())
                    f_.Warning(At(which, r, column), "empty text");
                else if (Utf8Length(*cell) > kBubbleTextMax)
                    f_.Warning(At(which, r, column),
                               fmt::format("{} characters, more than a speech bubble holds ({})",
                                           Utf8Length(*cell), kBubbleTextMax));
            }
        }
        // The cell loops above have nothing to visit in a table with a header and no rows, so
        // emptiness needs its own test.
        if ((which == kJob || which == kGreeting) && t.rows.empty())
            f_.Error(Place::File(which), "no data rows (the game needs at least one)");
    }

    // ---- Links between the tables ----

    // Each say id of `column` in table `which` must be a say row and, when `needs` is given,
    // have a row in that table too, one that is not marked unused.
    void CheckIds(Table which, const char* column, Table needs, const char* role) {
        const RecordedTable& t = t_[which];
        const RecordedTable& target = t_[needs];
        for (size_t r = 0; r < t.rows.size(); ++r) {
            if (!t.rows[r].cells.contains(column)) continue;  // reported already
            // An unused row holds -1 ids, which would otherwise be reported as lying outside the
            // say table.
            if (t_.IsUnusedRow(which, r)) continue;
            const int32_t id = t_.Value(which, r, column);
            // The tests run from general to specific and stop at the first failure, so a cell
            // gives at most one finding: id 90 with 80 say rows is reported here and its answer or
            // question row is not looked at. When the target file was not found, only this first
            // test applies, as the file itself is an error already.
            if (!t_.Within(id, kSay)) {
                f_.Error(At(which, r, column),
                         fmt::format("say id {} is not a row of the say table ({} rows)", id,
                                     t_.size(kSay)));
            } else if (target.found && !t_.Within(id, needs)) {
                f_.Error(At(which, r, column), fmt::format("{} {} has no row in {} ({} rows)", role,
                                                           id, target.name, target.rows.size()));
            } else if (target.found && t_.IsUnusedRow(needs, static_cast<size_t>(id))) {
                f_.Error(At(which, r, column),
                         fmt::format("{} {} needs its row in {}, which is marked unused", role, id,
                                     target.name));
            }
        }
    }

    // Answer and question rows are numbered by say id. Greeting and Q cells name lines the player
    // says, which need an answer row; A cells name lines the person says, which need a question
    // row to continue from.
    void CheckLinks() {
        CheckIds(kGreeting, "greeding", kAnswer, "player line");
        for (const char* column : {"A1", "A2", "A3"})
            CheckIds(kAnswer, column, kQuestion, "answer line");
        for (const char* column : {"Q1", "Q2", "Q3"})
            CheckIds(kQuestion, column, kAnswer, "player line");
    }

    // ---- Lines a greeting leads to ----
    void CheckReach() {
        if (t_[kGreeting].rows.empty()) return;  // an error already; every line would be unreached
        const DialogueReach reach(t_);
        for (size_t r = 0; r < t_.size(kSay); ++r)
            if (!reach.reached(static_cast<int32_t>(r)))
                f_.Warning(At(kSay, r, "talk"), "no greeting leads to this line");
    }

    const RecordedTables& t_;
    Findings& f_;
};

}  // namespace

// The raw text checks run even without a say table, but the writer's warnings quote say texts and
// so depend on it.
int CheckTables(const RecordedTables& tables, Findings& findings) {
    Checker(tables, findings).Run();
    CheckRawText(tables, findings);
    if (tables[kSay].found) WarnAboutDialogue(tables, findings);
    return findings.errors();
}

int CheckData(const std::string& dir, std::ostream& out, std::ostream& err) {
    const fs::path root = dir.empty() ? engine::AssetRoot::Get() : fs::path(dir);
    std::error_code ec;
    // The error_code overload gives false for a path that cannot be examined instead of throwing,
    // so it ends in the message below.
    if (!fs::is_directory(root, ec)) {
        err << "check-data: " << root.string() << ": not a folder\n";
        return 2;
    }
    const RecordedTables tables(root);
    Findings findings(tables, &out);
    CheckTables(tables, findings);
    // Templates and scenes, when the folder has them (a folder of tables alone is a writer's):
    // each problem once, whichever check found it.
    std::vector<std::string> content;
    if (fs::is_directory(root / "templates", ec) || fs::is_directory(root / "scenes", ec)) {
        content = TemplateProblems(root);
        // Problems are compared by their full text against everything collected so far; the first
        // occurrence stays and the order is kept.
        for (std::string& p : CoreFileProblems(root))
            if (std::find(content.begin(), content.end(), p) == content.end()) content.push_back(p);
    }
    // These lines bypass Findings, so their number has to be added to the error count by hand.
    for (const std::string& p : content) out << "error: " << p << '\n';
    const int errors = findings.errors() + static_cast<int>(content.size());
    // The summary goes to `err`, which leaves `out` with the findings alone.
    err << fmt::format("check-data: {}: {} errors, {} warnings\n", root.string(), errors,
                       findings.warnings());
    return errors > 0 ? 1 : 0;
}

}  // namespace talkisle::app
