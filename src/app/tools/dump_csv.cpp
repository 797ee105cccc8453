/*
 * Runs one file through the game's GCSVParser and prints the rows it kept as JSON lines, sending
 * every message to `err`.
 */
#include "app/tools/dump_csv.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "core/g_csv_parser.h"
#include "platform/assets/text_resources.h"

namespace talkisle::app {

int DumpCsv(const std::string& path, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::optional<std::string> text;
    // A folder is ruled out before reading, so it gets the same message as an unreadable file.
    if (!std::filesystem::is_directory(path, ec)) text = engine::TextResources::ReadFile(path);
    if (!text) {
        err << "dump-csv: " << path << ": cannot read the file\n";
        return 2;
    }

    GCSVParser reader;  // no callback: the rows are kept
    reader.file(path);
    try {
        // Loading finishes before printing starts, so a repeated column leaves `out` empty.
        reader.LoadString(*text);
    } catch (const GCSVParser::DuplicateColumnError& e) {
        err << e.what() << '\n';
        return 2;
    }

    for (const GCSVParser::RowMap& row : reader.listData()) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [column, cell] : row) object[std::string(column)] = std::string(cell);
        // Invalid UTF-8 is printed as replacement characters; the library's default handler would
        // throw.
        out << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << '\n';
    }
    out.flush();
    return 0;
}

}  // namespace talkisle::app
