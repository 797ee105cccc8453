// The five shipped tables are written by tools/dialogue/build_tables.py from the lines in
// tools/dialogue/content.py: a table edited by hand would be lost the next time the script runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support/binary_run.h"
#include "test_support/temp_dir.h"

namespace {

TEST(DialogueSource, TheShippedTablesAreWhatTheScriptWrites) {
    TempDir out;
    const std::string command = "python3 " +
                                ShellQuote(TALKISLE_SOURCE_DIR "/tools/dialogue/build_tables.py") +
                                " --out " + ShellQuote(out.path().string()) + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << "the script refuses its own lines: run it";
    for (const char* table : {"dSay", "dGreeding", "dAnswer", "dQuestion", "dJob"}) {
        const std::string name = std::string("interview - ") + table + ".csv";
        EXPECT_EQ(SlurpFile(std::filesystem::path(TALKISLE_SOURCE_DIR "/assets/Data") / name),
                  SlurpFile(out.path() / name))
            << name << " differs from what tools/dialogue/build_tables.py writes";
    }
}

}  // namespace
