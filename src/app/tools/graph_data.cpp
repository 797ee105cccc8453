/*
 * Draws the dialogue tables as a Graphviz graph, with a box per say row and arrows from lines to
 * answers and from answers to follow-ups. GraphData reads the tables, DialogueDot turns them into
 * DOT text, and the text is either printed or run through dot to give an SVG. DotWriter first
 * gathers the check-data findings per line, then appends the graph piece by piece to one string.
 * Tables with errors are drawn too, with the broken lines marked, so the drawing code must not
 * assume that an id is valid.
 */
#include "app/tools/graph_data.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>

#include "app/tools/check_data.h"
#include "app/tools/dialogue_reach.h"
#include "app/tools/recorded_tables.h"
#include "platform/assets/asset_root.h"

extern char** environ;

namespace talkisle::app {

namespace {

namespace fs = std::filesystem;

// Like value -3..3 to a fill, rude red through a pale neutral to nice green.
const char* LikeColour(int like) {
    static constexpr std::array<const char*, 7> kColours = {
        "#e06666", "#ea9999", "#f4cccc", "#fff2cc", "#d9ead3", "#b6d7a8", "#93c47d"};
    // Moves -3..3 to index 0..6, so 0 gets the middle colour; a like of 5 is drawn as 3.
    return kColours[static_cast<size_t>(std::clamp(like, -3, 3) + 3)];
}

std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The text broken into lines of about `width` characters, at blanks.
std::string Wrap(std::string_view text, size_t width) {
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        // The 1 is the joining blank. At width 7, "one two three" keeps "one two" (3 + 1 + 3) and
        // moves "three" down; a word longer than the width stays whole on its own line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            // The break is added after escaping, because Escape would double its backslash and dot
            // would show it as text.
            out += Escape(line) + "\\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        start = end + 1;
    }
    return out + Escape(line);
}

// Builds the graph of one set of tables, which it holds by reference. Write appends to out_, so it
// is meant to be called once per object.
class DotWriter {
  public:
    explicit DotWriter(const RecordedTables& t) : t_(t), reach_(t) {
        Findings findings(t, nullptr);
        CheckTables(t, findings);
        for (const Finding& f : findings.all()) NoteFinding(f, findings.Line(f));
    }

    std::string Write() {
        out_ += "digraph dialogue {\n";
        // Straight arrows and short ordering passes: a graph of many hundred lines is laid
        // out in seconds, not the hour that curved edges take.
        out_ +=
            "  graph [rankdir=TB, ranksep=0.5, nodesep=0.12, fontname=\"DejaVu Sans\", "
            "splines=line, mclimit=0.05, nslimit=0.5, nslimit1=0.5];\n";
        // Defaults apply only to nodes and edges created after them, so they come before the
        // legend and the greetings.
        out_ +=
            "  node [shape=box, style=\"rounded,filled\", fontname=\"DejaVu Sans\", "
            "fontsize=10, margin=\"0.08,0.03\"];\n";
        out_ += "  edge [arrowsize=0.5, color=\"#7f8c99\"];\n";
        Legend();
        // Fills greetings_, which Node reads for the thicker border, so it must run before the
        // nodes.
        Greetings();
        for (size_t id = 0; id < t_.size(kSay); ++id) Node(static_cast<int32_t>(id));
        Links();
        out_ += "}\n";
        return out_;
    }

  private:
    // Keeps the finding for the line it is about, if any.
    void NoteFinding(const Finding& f, const std::string& line) {
        const Place& p = f.place;
        if (p.row < 0) return;
        // Rows of the say, answer and question tables are numbered by say id, while a greeting row
        // names its id in a column. Findings in other tables keep -1 and are dropped below.
        int32_t id = -1;
        if (p.table == kSay || p.table == kAnswer || p.table == kQuestion)
            id = p.row;
        else if (p.table == kGreeting)
            id = t_.Value(kGreeting, static_cast<size_t>(p.row), "greeding");
        if (!t_.Within(id, kSay)) return;
        std::string& note = notes_[id];
        if (!note.empty()) note += "\n";
        note += line;
        if (f.error) broken_.insert(id);
    }

    void Legend() {
        out_ +=
            "  subgraph cluster_legend {\n    label=\"like value\"; fontsize=10; "
            "color=\"#cccccc\";\n";
        for (int like = -3; like <= 3; ++like)
            out_ += fmt::format("    legend{} [label=\"{:+d}\", fillcolor=\"{}\"];\n", like + 3,
                                like, LikeColour(like));
        out_ +=
            "    legend0 -> legend1 -> legend2 -> legend3 -> legend4 -> legend5 -> legend6 "
            "[style=invis];\n  }\n";
    }

    void Greetings() {
        out_ += "  { rank=min;";
        for (size_t r = 0; r < t_.size(kGreeting); ++r) {
            const int32_t id = t_.Value(kGreeting, r, "greeding");
            if (t_.Within(id, kSay) && greetings_.insert(id).second)
                out_ += fmt::format(" s{};", id);
        }
        out_ += " }\n";
    }

    void Node(int32_t id) {
        // Rounded boxes are lines the player says. A line no greeting leads to is judged by its
        // having an answer row, and one that is both player line and answer is drawn rounded.
        const bool player = reach_.asPlayer(id) || HasUsedRow(kAnswer, id);
        const bool reached = reach_.reached(id);
        const int like = t_.Like(id);
        std::string style = player ? "rounded,filled" : "filled";
        std::string attrs = fmt::format("fillcolor=\"{}\"", LikeColour(like));
        std::string label = fmt::format("{}  {}\\n{:+d}", id, Wrap(t_.Say(id), 28), like);
        if (greetings_.contains(id)) attrs += ", penwidth=2";
        if (!reached) {
            style += ",dashed";
            attrs = "fillcolor=\"#eeeeee\", fontcolor=\"#777777\"";
            label += "\\n(no greeting leads here)";
        }
        // Appended last because dot takes the last value of a repeated attribute, so penwidth=3
        // overrides a greeting's 2.
        if (auto note = notes_.find(id); note != notes_.end()) {
            attrs +=
                fmt::format(", color=\"{}\", penwidth=3, tooltip=\"{}\"",
                            broken_.contains(id) ? "#cc0000" : "#e69138", Escape(note->second));
        }
        out_ += fmt::format("  s{} [label=\"{}\", style=\"{}\", {}];\n", id, label, style, attrs);
    }

    bool HasUsedRow(Table t, int32_t id) const {
        return t_.Within(id, t) && !t_.IsUnusedRow(t, static_cast<size_t>(id));
    }

    void Edge(int32_t from, int32_t to, bool followUp) {
        // A pair is drawn once. Links writes answers before follow-ups, so a pair that is both
        // stays a solid arrow.
        if (!edges_.insert({from, to}).second) return;
        const char* style = followUp ? " [style=dashed]" : "";
        if (t_.Within(to, kSay)) {
            out_ += fmt::format("  s{} -> s{}{};\n", from, to, style);
            return;
        }
        if (missing_.insert(to).second)
            out_ += fmt::format(
                "  missing{} [label=\"say id {}\\n(not in the say table)\", "
                "shape=octagon, style=filled, fillcolor=\"#ffffff\", "
                "color=\"#cc0000\", penwidth=3];\n",
                Tag(to), to);
        out_ += fmt::format("  s{} -> missing{} [color=\"#cc0000\"];\n", from, Tag(to));
    }
    static std::string Tag(int32_t id) {
        // An unquoted DOT name cannot hold a minus sign, so -7 becomes missingm7 and stays apart
        // from missing7.
        return id < 0 ? fmt::format("m{}", -id) : std::to_string(id);
    }

    // A line to its answers; an answer (a line some answer row names) to its follow-ups.
    void Links() {
        std::set<int32_t> answers;
        // Row p of the answer table belongs to say line p; rows past the say table have no box to
        // start from.
        for (size_t p = 0; p < t_.size(kAnswer) && p < t_.size(kSay); ++p) {
            if (t_.IsUnusedRow(kAnswer, p)) continue;
            for (const char* column : kTableColumns[kAnswer].ids) {
                // A cell without a number names no line, so it must not draw an arrow.
                if (!t_.HasNumber(kAnswer, p, column)) continue;
                const int32_t a = t_.Value(kAnswer, p, column);
                Edge(static_cast<int32_t>(p), a, false);
                // An id outside the say table has no box of its own, so no follow-ups are drawn
                // from it.
                if (t_.Within(a, kSay)) answers.insert(a);
            }
        }
        for (int32_t a : answers) {
            if (!HasUsedRow(kQuestion, a)) continue;
            for (const char* column : kTableColumns[kQuestion].ids)
                if (t_.HasNumber(kQuestion, static_cast<size_t>(a), column))
                    Edge(a, t_.Value(kQuestion, static_cast<size_t>(a), column), true);
        }
    }

    const RecordedTables& t_;
    const DialogueReach reach_;
    std::string out_;
    std::map<int32_t, std::string> notes_;
    std::set<int32_t> broken_, greetings_, missing_;
    std::set<std::pair<int32_t, int32_t>> edges_;
};

}  // namespace

std::string DialogueDot(const RecordedTables& tables) {
    return DotWriter(tables).Write();
}

namespace {

// Runs Graphviz's dot over `dotText` and copies the SVG it writes to `out`.
bool RunDot(const std::string& dotText, std::ostream& out, std::string& error) {
#ifdef __EMSCRIPTEN__  // no second process in the browser build
    (void)dotText;
    (void)out;
    error = "the browser build cannot run Graphviz's dot; use --dot";
    return false;
#else
    std::error_code ec;
    std::string path = (fs::temp_directory_path(ec) / "talkisle-graph-XXXXXX").string();
    char* input = path.data();
    // mkstemp replaces the X's within path itself, so input then names the new file. Passing the
    // graph by file leaves a single pipe, so dot and this process cannot block each other by both
    // writing.
    const int fd = mkstemp(input);
    if (fd < 0) {
        error = "cannot make a temporary file";
        return false;
    }
    const bool written =
        write(fd, dotText.data(), dotText.size()) == static_cast<ssize_t>(dotText.size());
    close(fd);
    int pipeFds[2];
    if (!written || pipe(pipeFds) != 0) {
        unlink(input);
        error = "cannot hand the graph to dot";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char dot[] = "dot", format[] = "-Tsvg";
    char* argv[] = {dot, format, input, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "dot", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // This end must close before the loop reads, or read would never report the end of the output
    // once dot exits.
    close(pipeFds[1]);
    if (spawned == 0) {
        char buffer[65536];
        ssize_t n = 0;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            out.write(buffer, static_cast<std::streamsize>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    // Waits only after the pipe is drained, as dot would block on a full pipe and never exit.
    if (spawned == 0) waitpid(pid, &status, 0);
    // dot opens the file by name, so it is removed only once dot has ended.
    unlink(input);
    if (spawned != 0) {
        error = "Graphviz's dot was not found (apt-get install graphviz), or use --dot";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "dot failed on the graph";
        return false;
    }
    return true;
#endif
}

}  // namespace

int GraphData(const std::string& dir, bool dot, std::ostream& out, std::ostream& err) {
    const fs::path root = dir.empty() ? engine::AssetRoot::Get() : fs::path(dir);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        err << "graph-data: " << root.string() << ": not a folder\n";
        return 2;
    }
    const RecordedTables tables(root);
    const std::string text = DialogueDot(tables);
    if (dot) {
        out << text;
        return 0;
    }
    std::string error;
    if (!RunDot(text, out, error)) {
        err << "graph-data: " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace talkisle::app
