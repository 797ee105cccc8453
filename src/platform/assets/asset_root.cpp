/*
 * Holds the process-wide asset folder and joins relative paths onto it. Choose the root before
 * resolving: paths already handed out do not follow a later Set.
 */
#include "platform/assets/asset_root.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {
std::filesystem::path& root() {
    static std::filesystem::path r = "assets";
    return r;
}
}  // namespace

const std::filesystem::path& AssetRoot::Get() {
    return root();
}
void AssetRoot::Set(std::filesystem::path r) {
    root() = std::move(r);
}

void AssetRoot::Discover(const char* argv0) {
    // A non-empty variable wins without a check that the folder exists.
    if (const char* env = std::getenv("TALKISLE_DATA"); env && *env) {
        Set(env);
        return;
    }
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
    std::filesystem::path dir = exe.parent_path();
    // For /opt/game/bin/app this tries /opt/game/assets, /opt/game/bin/assets, then
    // /opt/game/share/talkisle/assets. If none is a folder, the root stays unchanged.
    for (const auto& candidate : {dir.parent_path() / "assets", dir / "assets",
                                  dir.parent_path() / "share/talkisle/assets"}) {
        if (std::filesystem::is_directory(candidate, ec)) {
            Set(candidate);
            return;
        }
    }
}

std::filesystem::path AssetRoot::Resolve(const std::string& relative) {
    return root() / relative;
}

bool AssetRoot::StaysInside(std::string_view key) {
    if (key.empty() || key.find('\0') != std::string_view::npos) return false;
    const std::filesystem::path p{std::string(key)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole parts: "a/../b" is refused, "a..b" is allowed.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace engine
