// Where the game's assets live: `--data DIR`, else $TALKISLE_DATA, else `assets/` next to the
// executable's folder, else the installed share/talkisle/assets.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AssetRoot {
  public:
    static const std::filesystem::path& Get();
    static void Set(std::filesystem::path root);
    // Picks the root from the environment and the executable's location (argv[0]).
    static void Discover(const char* argv0);
    // Absolute path of an asset file given relative to the root.
    static std::filesystem::path Resolve(const std::string& relative);
    // Whether a key taken from the data (a template key, a controller name) names a file inside
    // the root: relative, with no ".." part and no NUL.
    static bool StaysInside(std::string_view key);
};

}  // namespace engine
