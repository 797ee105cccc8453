// The game's version and the commit it was built from, for --version.
#pragma once

#include <string>

namespace talkisle::app {

inline constexpr const char* kGameVersion = "1.0.0";

// "talkisle 1.0.0 (commit 0123456789ab)"; "-dirty" marks a build with uncommitted changes.
std::string VersionLine();

}  // namespace talkisle::app
