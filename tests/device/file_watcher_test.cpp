// The folder watcher: saves and renames into the folder are reported once, nothing else.
#include "platform/device/file_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support/temp_dir.h"

namespace {

using Names = std::vector<std::string>;

TEST(FileWatcherTest, ReportsSavedAndRenamedFilesOncePerPoll) {
    TempDir dir;
    engine::FileWatcher watcher(dir.path());
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    ASSERT_TRUE(watcher.watching());
    EXPECT_EQ(watcher.Poll(), Names{});
    dir.Write("a.csv", "one");
    dir.Write("a.csv", "two");
    // An editor's save: a copy written aside, then renamed over the file.
    dir.Write("sub/b.tmp", "three");
    std::filesystem::rename(dir.path() / "sub/b.tmp", dir.path() / "b.csv");
    EXPECT_EQ(watcher.Poll(), (Names{"a.csv", "b.csv"}));
    EXPECT_EQ(watcher.Poll(), Names{});
#else
    EXPECT_FALSE(watcher.watching());
#endif
}

TEST(FileWatcherTest, AMissingFolderIsNotWatched) {
    TempDir dir;
    engine::FileWatcher watcher(dir.path() / "missing");
    EXPECT_FALSE(watcher.watching());
    EXPECT_EQ(watcher.Poll(), Names{});
}

}  // namespace
