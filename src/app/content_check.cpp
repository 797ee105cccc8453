/*
 * Reads the content files under a data root and turns the faults it finds into text lines, so an
 * empty list means that none was found. JSON files pass through ReadJson, which adds a line and
 * gives nothing when a file fails, and the loops then go on to the next file. PlayableProblems
 * joins the table checks with CoreFileProblems, which works from a fixed list of names;
 * TemplateProblems instead scans whole folders and looks deeper into each tree. The last two share
 * CheckLevel, so a level is judged by the same rule in both.
 */
#include "app/content_check.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/tools/recorded_tables.h"
#include "core/tq_config.h"
#include "platform/assets/asset_root.h"
#include "platform/assets/template_store.h"
#include "platform/assets/text_resources.h"

namespace talkisle::app {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A template or scene file read and parsed; a problem line otherwise.
std::optional<json> ReadJson(const fs::path& root, const std::string& relative,
                             std::vector<std::string>& problems) {
    const auto text = engine::TextResources::ReadFile((root / relative).string());
    if (!text) {
        // The error_code form of exists does not throw; when the lookup itself fails it gives
        // false, and the line says "missing".
        std::error_code ec;
        problems.push_back(fmt::format(
            "{}: {}", relative, fs::exists(root / relative, ec) ? "cannot be read" : "missing"));
        return std::nullopt;
    }
    std::string error;
    auto parsed = engine::TemplateStore::ParseJson(*text, relative, error);
    // The parser's own message becomes the problem line, so a caller that gets nothing back can
    // skip the file without reporting it again.
    if (!parsed) problems.push_back(error);
    return parsed;
}

// How deep the objects of a tree nest (1: a lone object), walked without recursion.
int Depth(const json& node) {
    int deepest = 0;
    // Each entry pairs a node with its level. An object whose child has a child of its own puts
    // levels 1, 2 and 3 on the stack, and the result is 3. The order of visits does not matter, as
    // only the maximum is kept.
    std::vector<std::pair<const json*, int>> open{{&node, 1}};
    while (!open.empty()) {
        auto [n, depth] = open.back();
        open.pop_back();
        // Counted before the type test, so an entry of "children" that is not an object still adds
        // a level.
        deepest = std::max(deepest, depth);
        if (!n->is_object()) continue;
        auto kids = n->find("children");
        if (kids == n->end() || !kids->is_array()) continue;
        for (const json& k : *kids) open.emplace_back(&k, depth + 1);
    }
    return deepest;
}

// The first direct child with this name, or null; deeper levels are not searched. The pointer
// leads into the caller's tree and must not outlive it.
const json* Child(const json& node, const char* name) {
    auto kids = node.find("children");
    if (kids == node.end() || !kids->is_array()) return nullptr;
    for (const json& k : *kids)
        if (k.is_object() && k.value("name", std::string()) == name) return &k;
    return nullptr;
}

// Accepts what Child returns: null, no "children" field and one that is not an array all count as
// 0.
size_t ChildCount(const json* node) {
    if (!node) return 0;
    auto kids = node->find("children");
    return kids != node->end() && kids->is_array() ? kids->size() : 0;
}

void CheckTables(const fs::path& root, std::vector<std::string>& problems) {
    // Each file first: the reader would log its own line for a missing one.
    bool all = true;
    for (const TableColumns& columns : kTableColumns) {
        const std::string key = columns.key;
        // A table may be stored as .csv or .txt; only when neither can be read is there a problem,
        // and its line names the .csv.
        if (!engine::TextResources::ReadFile((root / (key + ".csv")).string()) &&
            !engine::TextResources::ReadFile((root / (key + ".txt")).string())) {
            problems.push_back(key + ".csv: missing or unreadable");
            all = false;
        }
    }
    if (!all) return;
    const RecordedTables tables(root);
    // One index serves both the Table enum and kTableColumns, so the two must keep the same order.
    for (int i = 0; i < kTableCount; ++i) {
        const RecordedTable& t = tables[static_cast<Table>(i)];
        const std::string file = std::string(kTableColumns[i].key) + ".csv";
        const GCSVParser::Columns header(t.strFields());
        std::vector<const char*> wanted = kTableColumns[i].numbers;
        wanted.insert(wanted.end(), kTableColumns[i].texts.begin(), kTableColumns[i].texts.end());
        // Number columns are looked up before text columns, and the break keeps only the first one
        // missing: a header lacking three columns gives one line.
        for (const char* column : wanted)
            if (header.Find(column) < 0) {
                problems.push_back(
                    fmt::format("{}: column \"{}\" missing from the header", file, column));
                break;
            }
        if (t.rows.empty()) problems.push_back(file + ": no data rows");
    }
}

// Both spawn groups must be direct children of the level's top object. A level gives at most one
// line, since NpcPos is looked at only when PcPos is there.
void CheckLevel(const std::string& file, const json& level, std::vector<std::string>& problems) {
    if (!Child(level, "PcPos"))
        problems.push_back(file + ": no player spawn point (no PcPos)");
    else if (ChildCount(Child(level, "NpcPos")) == 0)
        problems.push_back(file + ": no person spawn points (NpcPos has no children)");
}

}  // namespace

std::vector<std::string> PlayableProblems(const fs::path& root) {
    std::vector<std::string> problems;
    CheckTables(root, problems);
    for (std::string& p : CoreFileProblems(root)) problems.push_back(std::move(p));
    return problems;
}

std::vector<std::string> CoreFileProblems(const fs::path& root) {
    std::vector<std::string> problems;
    std::vector<std::string> files = {"scenes/Boot.json",
                                      "scenes/InGame.json",
                                      "templates/Npc.json",
                                      "templates/Player.json",
                                      "templates/UI/SelectTalk.json",
                                      "templates/UI/InterviewResult.json",
                                      "animation/Character.json"};
    // Level files are numbered from 1 up to and including MaxLv, so raising MaxLv makes another
    // file required.
    for (int n = 1; n <= TQConfig::MaxLv; ++n)
        files.push_back(fmt::format("templates/Level/Level {}.json", n));
    for (const std::string& file : files) {
        const auto parsed = ReadJson(root, file, problems);
        if (!parsed) continue;
        if (file.starts_with("templates/Level/")) CheckLevel(file, *parsed, problems);
    }
    return problems;
}

std::vector<std::string> TemplateProblems(const fs::path& root) {
    std::vector<std::string> problems;
    std::vector<std::string> files;
    std::error_code ec;
    for (const char* folder : {"templates", "scenes"}) {
        for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end;
             it.increment(ec))
            if (it->path().extension() == ".json")
                files.push_back(fs::relative(it->path(), root).generic_string());
    }
    // Directory order is unspecified; sorting keeps the report in the same order from run to run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const auto parsed = ReadJson(root, file, problems);
        if (!parsed) continue;
        // A file either wraps several trees in "roots" or is one tree itself. With "roots" the
        // deepest tree counts, and the wrapper adds no level.
        const json* roots =
            parsed->is_object() && parsed->contains("roots") ? &(*parsed)["roots"] : nullptr;
        int depth = 0;
        if (roots && roots->is_array())
            for (const json& r : *roots) depth = std::max(depth, Depth(r));
        else
            depth = Depth(*parsed);
        if (depth > engine::TemplateStore::kMaxDepth)
            problems.push_back(
                fmt::format("{}: objects nested {} deep, more than the {} the game keeps", file,
                            depth, engine::TemplateStore::kMaxDepth));
        if (file.starts_with("templates/Level/")) CheckLevel(file, *parsed, problems);
        // Keys of other files named in the tree: template copies and animation controllers.
        std::vector<const json*> open{&*parsed};
        // Depth follows only "children"; this walk enters every nested object and array, so a
        // reference is found under whatever field it sits.
        while (!open.empty()) {
            const json* n = open.back();
            open.pop_back();
            if (n->is_array()) {
                for (const json& k : *n) open.push_back(&k);
                continue;
            }
            if (!n->is_object()) continue;
            const std::string type = n->value("type", std::string());
            for (const char* field : {"key", "controller"}) {
                auto v = n->find(field);
                if (v == n->end() || !v->is_string()) continue;
                // A field counts only together with its type: "key" on anything but a
                // TemplateInstance is not treated as a file reference.
                if ((type == "TemplateInstance" && std::string(field) == "key") ||
                    (type == "Animator" && std::string(field) == "controller"))
                    if (!engine::AssetRoot::StaysInside(v->get<std::string>()))
                        problems.push_back(fmt::format("{}: {} \"{}\" leaves the data folder", file,
                                                       field, v->get<std::string>()));
            }
            for (const auto& [k, v] : n->items())
                if (v.is_structured()) open.push_back(&v);
        }
    }
    return problems;
}

}  // namespace talkisle::app
