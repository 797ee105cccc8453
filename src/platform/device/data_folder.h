// The folder where the game keeps what it writes for the player: settings and the analytics
// log. $XDG_DATA_HOME/talkisle (an absolute path, as the XDG rules require), else
// ~/.local/share/talkisle, else ./talkisle-data when neither variable is usable. The browser
// build, without $XDG_DATA_HOME, uses /persist/talkisle, a folder kept in the browser's
// IndexedDB (see platform/web/).
#pragma once

#include <filesystem>

namespace engine {

// Where the browser build mounts the folder it keeps in IndexedDB.
constexpr const char* kBrowserPersistFolder = "/persist";

class DataFolder {
  public:
    // Read from the environment on every call, so tests can point it elsewhere.
    static std::filesystem::path Default();
};

}  // namespace engine
