// Text resources: files under the asset root found by key plus ".csv" or ".txt"
// ("Data/interview - dSay" -> assets/Data/interview - dSay.csv).
#pragma once

#include <optional>
#include <string>

namespace engine {

class TextResources {
  public:
    // The whole text, or nothing when no file exists for the key.
    static std::optional<std::string> Load(const std::string& key);
    // Releases a loaded text; texts are not cached, so this only drops the caller's copy.
    static void Release(std::optional<std::string>& text) { text.reset(); }
    // Reads a whole file; nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);
};

}  // namespace engine
