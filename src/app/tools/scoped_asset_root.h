// Points the text-resource store at another asset root for as long as the object lives, so a
// tool can read the tables of any folder with the game's own loader.
#pragma once

#include <filesystem>

#include "platform/assets/asset_root.h"

namespace talkisle::app {

class ScopedAssetRoot {
  public:
    explicit ScopedAssetRoot(std::filesystem::path root) : saved_(engine::AssetRoot::Get()) {
        engine::AssetRoot::Set(std::move(root));
    }
    ~ScopedAssetRoot() { engine::AssetRoot::Set(saved_); }
    ScopedAssetRoot(const ScopedAssetRoot&) = delete;
    ScopedAssetRoot& operator=(const ScopedAssetRoot&) = delete;

  private:
    std::filesystem::path saved_;
};

}  // namespace talkisle::app
