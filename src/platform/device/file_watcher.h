// Reports files that were written or moved into one folder, polled once a frame from the main
// thread. Linux only (inotify, non-blocking); elsewhere it watches nothing and Poll() is empty.
//
//   engine::FileWatcher watcher(root / "Data");
//   for (const std::string& name : watcher.Poll()) OnChanged(name);
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FileWatcher {
  public:
    explicit FileWatcher(const std::filesystem::path& folder);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Whether the folder is being watched.
    bool watching() const { return fd_ >= 0; }
    // The names (within the folder) of files finished writing or moved in since the last poll,
    // each once, in the order first seen. Never blocks.
    std::vector<std::string> Poll();

  private:
    int fd_ = -1;
};

}  // namespace engine
