#include "platform/assets/text_resources.h"

#include <fstream>
#include <sstream>

#include "platform/assets/asset_root.h"

namespace engine {

std::optional<std::string> TextResources::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> TextResources::Load(const std::string& key) {
    for (const char* ext : {".csv", ".txt"}) {
        if (auto text = ReadFile(AssetRoot::Resolve(key + ext).string())) {
            // A byte-order mark (spreadsheet programs write one) is no part of the text.
            if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
            return text;
        }
    }
    return std::nullopt;
}

}  // namespace engine
