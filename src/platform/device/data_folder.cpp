#include "platform/device/data_folder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DataFolder::Default() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "talkisle";
#ifdef __EMSCRIPTEN__
    // The browser build keeps it in the folder the page stores in IndexedDB.
    return std::filesystem::path(kBrowserPersistFolder) / "talkisle";
#endif
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/talkisle";
    return std::filesystem::path("talkisle-data");
}

}  // namespace engine
