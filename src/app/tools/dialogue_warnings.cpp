/*
 * Looks for dialogue that loads but plays or reads badly, and reports it as warnings. One pass
 * first maps every usable answer line to the player lines that lead to it; the checks for repeated
 * and rude follow-ups then walk that map. The duplicate check compares cells as the reader
 * delivers them, while the raw cell check sets the written line beside the delivered text to show
 * what was dropped.
 */
#include "app/tools/dialogue_warnings.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <string>

#include "app/tools/raw_cells.h"

namespace talkisle::app {

namespace {

class DialogueWarnings {
  public:
    DialogueWarnings(const RecordedTables& tables, Findings& findings) : t_(tables), f_(findings) {}

    void Run() {
        // Has to run first: the next two checks iterate over ledTo_ and would find nothing in an
        // empty map.
        FindAnswerLines();
        RepeatedLinks();
        RudeFollowUps();
        for (Table t : {kGreeting, kSay, kJob}) Duplicates(t);
        for (int t = 0; t < kTableCount; ++t) RawCells(static_cast<Table>(t));
    }

  private:
    Place At(Table t, size_t row, std::string_view column) const {
        return Place::Cell(t_, t, row, column);
    }
    std::string Line(int32_t id) const { return fmt::format("say id {} \"{}\"", id, t_.Say(id)); }
    bool UsedRow(Table t, int32_t id) const {
        // The range test guards the cast, since a negative id would become a huge row index.
        return t_.Within(id, t) && !t_.IsUnusedRow(t, static_cast<size_t>(id));
    }

    // Every answer line with the player lines that lead to it (rows of the answer table).
    void FindAnswerLines() {
        // The row number is itself the id of the player's line, so rows beyond the say table have
        // no line to report.
        for (size_t p = 0; p < t_.size(kAnswer); ++p) {
            if (t_.IsUnusedRow(kAnswer, p) || !t_.Within(static_cast<int32_t>(p), kSay)) continue;
            for (const char* column : kTableColumns[kAnswer].ids) {
                const int32_t a = t_.Value(kAnswer, p, column);
                // Only answers with a used question row and a say text enter the map, so the later
                // checks can index that row and quote the line without testing again.
                if (UsedRow(kQuestion, a) && t_.Within(a, kSay))
                    ledTo_[a].insert(static_cast<int32_t>(p));
            }
        }
    }

    // Player says p, the person answers a, and the picker offers p again.
    void RepeatedLinks() {
        for (const auto& [a, players] : ledTo_) {
            for (const char* column : kTableColumns[kQuestion].ids) {
                const int32_t next = t_.Value(kQuestion, static_cast<size_t>(a), column);
                if (!players.contains(next)) continue;
                f_.Warning(At(kQuestion, static_cast<size_t>(a), column),
                           fmt::format("offers again {}, the line that leads to this answer "
                                       "({})",
                                       Line(next), Line(a)));
            }
        }
    }

    // Two rude lines of three: one pair in three offers no line that is not rude.
    void RudeFollowUps() {
        for (const auto& entry : ledTo_) {
            const int32_t a = entry.first;
            std::vector<const char*> rude;
            for (const char* column : kTableColumns[kQuestion].ids) {
                const int32_t next = t_.Value(kQuestion, static_cast<size_t>(a), column);
                // The range test comes first because a bad id has no like value to look up;
                // CheckTables reports such ids itself.
                if (t_.Within(next, kSay) && t_.Like(next) < 0) rude.push_back(column);
            }
            // Likes of -1, 2 and -2 leave Q1 and Q3 in the list, which gives one warning placed at
            // Q3, the last rude column. A single rude line can still be offered beside another
            // kind.
            if (rude.size() < 2) continue;
            const std::string which =
                rude.size() == 3 ? "Q1, Q2 and Q3 are all rude"
                                 : fmt::format("{} and {} are both rude", rude[0], rude[1]);
            f_.Warning(At(kQuestion, static_cast<size_t>(a), rude.back()),
                       fmt::format("{} (like below 0): after {} the picker can offer only rude "
                                   "lines",
                                   which, Line(a)));
        }
    }

    // The same text twice in the say or job table, or the same line twice among the greetings.
    void Duplicates(Table t) {
        const char* column = t == kGreeting ? "greeding" : "talk";
        std::map<std::string, size_t> first;
        for (size_t r = 0; r < t_.size(t); ++r) {
            if (!t_[t].rows[r].cells.contains(column)) continue;
            std::string key(t_.Text(t, r, column));
            if (key.empty()) continue;  // an empty text is a finding of its own
            // A greeting cell that is not a number is an error already and names no line to
            // compare.
            if (t == kGreeting && !t_.HasNumber(t, r, column)) continue;
            // emplace keeps the row that came first, so a text in rows 2, 5 and 8 gives two
            // warnings, and both point back to row 2.
            const auto [it, fresh] = first.emplace(key, r);
            if (fresh) continue;
            const std::string earlier =
                fmt::format("row {} (line {})", it->second, t_[t].rows[it->second].line);
            f_.Warning(At(t, r, column),
                       t == kGreeting
                           ? fmt::format("say id {} is a greeting already, {}", key, earlier)
                           : fmt::format("same text as {}", earlier));
        }
    }

    // What the reader changes of a cell as written: blanks around it, blanks at the commas
    // inside a quoted text, a text cut at a comma.
    void RawCells(Table t) {
        const RecordedTable& table = t_[t];
        if (table.rows.empty()) return;
        const GCSVParser::Columns header(table.strFields());
        // The cells in the table have been through the reader, so blanks it dropped can only be
        // seen in the lines as written.
        const std::vector<std::string> lines = table.RawLines();
        const auto& texts = kTableColumns[t].texts;
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const size_t line = static_cast<size_t>(table.rows[r].line);
            // Line numbers count from 1, hence the index below; a row without a matching line is
            // skipped.
            if (line == 0 || line > lines.size()) continue;
            const RawRow raw = SplitRawRow(lines[line - 1], header.size());
            for (size_t k = 0; k < raw.cells.size(); ++k) {
                const std::string& column = header.name(k);
                const bool isText = std::find(texts.begin(), texts.end(), column) != texts.end();
                // Trailing blanks belong to the last cell only when nothing is left over after it;
                // otherwise they follow the leftover text.
                const bool last = k + 1 == raw.cells.size() && raw.leftover.empty();
                CheckCell(t, r, column, raw.cells[k], k == 0 ? raw.lead : "", last ? raw.trail : "",
                          isText);
                // Leftover pieces start after the last header column, so only a text in that
                // column can have been cut by them.
                if (isText && k + 1 == header.size()) CheckCut(t, r, column, raw.leftover);
            }
        }
    }

    void CheckCell(Table t, size_t r, const std::string& column, const RawCell& cell,
                   std::string_view lead, std::string_view trail, bool isText) {
        const std::string_view read = t_.Text(t, r, column);
        // Needs at least one piece. A cell without inner commas has a single piece, and then both
        // views are the same.
        const std::string_view front = cell.pieces.front(), back = cell.pieces.back();
        // Blanks inside the quotes are tested first, and the two branches exclude each other, so a
        // cell gets at most one warning about its edges. The comma check below can still add
        // another.
        if (cell.quoted && (Inside(front, true) || Inside(back, false))) {
            // The reader keeps blanks inside the quotes.
            f_.Warning(At(t, r, column),
                       fmt::format("the text {} with a blank (the game shows \"{}\")",
                                   Inside(front, true) ? "starts" : "ends", read));
        } else if (!lead.empty() || !trail.empty() || (!front.empty() && IsBlank(front.front())) ||
                   (!back.empty() && IsBlank(back.back()))) {
            f_.Warning(At(t, r, column),
                       fmt::format("blanks around the cell (the game reads \"{}\")", read));
        }
        if (!isText || !cell.quoted) return;
        // A quoted cell reading Well, maybe is split into two pieces, and the second starts with a
        // blank, which triggers the warning. The return keeps it to one per cell, however many
        // commas there are.
        for (size_t i = 0; i + 1 < cell.pieces.size(); ++i) {
            const std::string_view before = cell.pieces[i], after = cell.pieces[i + 1];
            if ((!before.empty() && IsBlank(before.back())) ||
                (!after.empty() && IsBlank(after.front()))) {
                f_.Warning(At(t, r, column),
                           fmt::format("the game shows this text as \"{}\": it joins a quoted "
                                       "cell's pieces with \",\" and drops the blanks (write the "
                                       "line without a comma)",
                                       read));
                return;
            }
        }
    }

    // Blanks just inside the opening quote (front) or the closing one.
    static bool Inside(std::string_view piece, bool front) {
        // Strips blanks outside the quote from a by-value view, so the caller's piece is
        // unchanged. What remains must then begin (or end) with the quote itself.
        while (!piece.empty() && IsBlank(front ? piece.front() : piece.back()))
            front ? piece.remove_prefix(1) : piece.remove_suffix(1);
        // The size test keeps both lookups below in range: a lone quote has no neighbour to
        // examine.
        if (piece.size() < 2 || (front ? piece.front() : piece.back()) != '"') return false;
        return IsBlank(front ? piece[1] : piece[piece.size() - 2]);
    }

    // A text in the last column that a comma cut short: the rest of the line is ignored.
    void CheckCut(Table t, size_t r, const std::string& column,
                  const std::vector<std::string_view>& leftover) {
        std::string rest;
        bool any = false;
        for (std::string_view piece : leftover) {
            rest += ',';
            rest += piece;
            for (char c : piece) any = any || !IsBlank(c);
        }
        // A row that merely ends in extra commas or blanks has lost no text, so it gives no
        // warning.
        if (!any) return;
        f_.Warning(At(t, r, column),
                   fmt::format("the text is cut at a comma: the game shows \"{}\" and drops "
                               "\"{}\" (write the line without a comma)",
                               t_.Text(t, r, column), rest));
    }

    const RecordedTables& t_;
    Findings& f_;
    std::map<int32_t, std::set<int32_t>> ledTo_;  // answer line -> player lines leading to it
};

}  // namespace

void WarnAboutDialogue(const RecordedTables& tables, Findings& findings) {
    DialogueWarnings(tables, findings).Run();
}

}  // namespace talkisle::app
