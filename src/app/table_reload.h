// Reloads the five dialogue tables of a window run when a writer saves one: the tables on disk
// are checked as check-data checks them; tables with errors are refused in one log line and
// the tables in play stay; good ones wait until no interview is in progress and then replace
// the tables in play, so an interview always finishes with the tables it started with.
//
//   TableReload reload(engine::AssetRoot::Get());
//   while (backend->RunFrame()) reload.Poll();
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "data/csv_manager.h"
#include "platform/device/file_watcher.h"

namespace talkisle::app {

class TableReload {
  public:
    explicit TableReload(const std::filesystem::path& root);

    // Once a frame: takes in the files saved since the last frame, then swaps pending tables.
    void Poll();

    // A file under Data/ was saved: checks and loads the tables when it is one of the five.
    void OnChanged(std::string_view fileName);
    // Puts pending tables in play unless an interview is in progress.
    void SwapWhenIdle();
    bool pending() const { return pending_ != nullptr; }

  private:
    std::filesystem::path root_;
    engine::FileWatcher watcher_;
    std::unique_ptr<CsvManager::Tables> pending_;
};

}  // namespace talkisle::app
