// The folder where the game keeps what it writes for the player: settings and the analytics
// log. $XDG_DATA_HOME/talkisle (an absolute path, as the XDG rules require), else
// ~/.local/share/talkisle, else ./talkisle-data when neither variable is usable.
#pragma once

#include <filesystem>

namespace engine {

class DataFolder {
  public:
    // Read from the environment on every call, so tests can point it elsewhere.
    static std::filesystem::path Default();
};

}  // namespace engine
