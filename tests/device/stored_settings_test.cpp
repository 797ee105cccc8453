// Stored settings: values by key with defaults, the file format, unusable files set aside,
// failed saves that lose nothing, and crash safety under SIGKILL.
#include "platform/device/stored_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "platform/device/log.h"
#include "platform/device/trace.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"

using engine::StoredSettings;
namespace fs = std::filesystem;

namespace {

// Reads in binary, so the text compares byte for byte. A path that cannot be opened gives an empty
// string and no error; a caller that parses the result then sees a parse failure.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates missing folders, then truncates or creates the file. The stream is a temporary, so it is
// flushed and closed by the end of the statement, and a read straight afterwards sees the whole
// text.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Finds the copies set aside for `file`: neighbours named like prefs.json.corrupt- plus a suffix.
// The folder must exist, since the iterator throws otherwise, and the order of the results is
// unspecified.
std::vector<fs::path> asideFiles(const fs::path& file) {
    std::vector<fs::path> out;
    // rfind with position 0 can match only at the start, so it serves as a prefix test.
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().rfind(file.filename().string() + ".corrupt-", 0) == 0)
            out.push_back(e.path());
    return out;
}

// ---- the value sets the crash test writes ------------------------------------------------
// Even generations hold 40 integers, odd ones 12 texts; both carry a long text so a write
// spans many pages. A file mixing two generations, or cut short, matches neither.
void applyGeneration(int gen) {
    // Clears the previous generation's keys first. Without this, generation 1 would still carry a0
    // to a39 from generation 0 and would not equal expectedGeneration(1).
    StoredSettings::DeleteAll();
    StoredSettings::SetInt("gen", gen);
    if (gen % 2 == 0) {
        // Each integer depends on the generation as well as the index: in generation 2, a0 is 62
        // and a39 is 101, while in generation 4, a0 is 124. A value left from another even
        // generation therefore shows.
        for (int i = 0; i < 40; ++i) StoredSettings::SetInt("a" + std::to_string(i), gen * 31 + i);
        StoredSettings::SetString("blob", std::string(24000, static_cast<char>('a' + gen % 26)));
    } else {
        for (int i = 0; i < 12; ++i)
            StoredSettings::SetString("b" + std::to_string(i), fmt::format("{}-{}", gen, i));
        // The odd blob is longer than the even one and in capitals, so both a leftover tail and a
        // mixed write are visible. Generation 3 gives 36000 times 'D'. Letters repeat after 26
        // generations, but "gen" and the numbered keys still tell those apart.
        StoredSettings::SetString("blob", std::string(36000, static_cast<char>('A' + gen % 26)));
    }
}

// Builds by hand the JSON that applyGeneration should leave in the file, without going through
// StoredSettings. The two must be changed together: keys, formulas, blob lengths and letters all
// have to agree, or every comparison in the crash test fails.
nlohmann::json expectedGeneration(int gen) {
    nlohmann::json j = nlohmann::json::object();
    j["gen"] = gen;
    if (gen % 2 == 0) {
        for (int i = 0; i < 40; ++i) j["a" + std::to_string(i)] = gen * 31 + i;
        j["blob"] = std::string(24000, static_cast<char>('a' + gen % 26));
    } else {
        for (int i = 0; i < 12; ++i) j["b" + std::to_string(i)] = fmt::format("{}-{}", gen, i);
        j["blob"] = std::string(36000, static_cast<char>('A' + gen % 26));
    }
    return j;
}

// The writer process: the test binary started again with TALKISLE_SETTINGS_WRITER set. It
// runs before the test framework, continues from the generation in the file and flushes the
// next ones until it is killed. One byte on TALKISLE_SETTINGS_READY_FD says it has loaded.
[[noreturn]] void runWriter(const char* path) {
    engine::Log::SetQuiet(true);
    // The path has to be set before the first read, because the generation to continue from is
    // taken from that file.
    StoredSettings::SetPath(path);
    int gen = StoredSettings::GetInt("gen", 0);
    if (const char* fd = std::getenv("TALKISLE_SETTINGS_READY_FD")) {
        // The value of the byte does not matter; the parent only checks that one byte arrived.
        char b = 1;
        // The writer leaves through _exit, so no exit handlers or static destructors run. The
        // parent expects death by SIGKILL, so an exit code such as 3 or 4 fails its check and
        // appears in the status it prints.
        if (::write(std::atoi(fd), &b, 1) != 1) ::_exit(4);
        ::close(std::atoi(fd));
    }
    // Incrementing before the write means the first generation stored is one past the loaded one.
    // A writer that loads 7 stores 8, 9 and so on, which lets the parent require that generations
    // never go backwards across kills.
    for (;;) {
        applyGeneration(++gen);
        if (!StoredSettings::Flush()) ::_exit(3);
    }
}

// The initialiser of this constant runs before main, which is how a restarted binary becomes a
// writer without reaching the test framework. Code reached from runWriter must therefore not rely
// on dynamically initialised globals of other source files, whose order is not fixed. In an
// ordinary run the variable is unset and the result is 0.
[[maybe_unused]] const int kWriterHook = [] {
    if (const char* p = std::getenv("TALKISLE_SETTINGS_WRITER")) runWriter(p);
    return 0;
}();

// Shared base of the plain and the parameterised settings tests. It adds the location where the
// settings file is expected inside the fixture's data folder.
class StoredSettingsTest : public EngineFixture {
  protected:
    fs::path file() const { return dataHome() / "talkisle" / "prefs.json"; }
};

}  // namespace

TEST_F(StoredSettingsTest, MissingFileAndMissingKeysGiveDefaults) {
    // No test code has set a path here, so this pins the default location that the other tests
    // reach through file().
    EXPECT_EQ(StoredSettings::Path(), file());
    EXPECT_EQ(StoredSettings::GetInt("usr_level", 1), 1);
    EXPECT_EQ(StoredSettings::GetString("usr_haptic", "True"), "True");
    EXPECT_FALSE(StoredSettings::HasKey("usr_level"));
    // Reading creates nothing, and a flush with nothing to write creates nothing either.
    EXPECT_TRUE(StoredSettings::Flush());
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(StoredSettingsTest, ValuesSurviveAFlushAndAReload) {
    StoredSettings::SetInt("usr_level", 2);
    StoredSettings::SetInt("usr_likes", -7);
    StoredSettings::SetString("usr_haptic", "True");
    StoredSettings::SetString("name", "Zoë \"quoted\"\n");
    ASSERT_TRUE(StoredSettings::Flush());
    // Looks at the folder as well as the file, so that a temporary from the save does not go
    // unnoticed.
    EXPECT_EQ(fs::directory_iterator(file().parent_path())->path(), file()) << "a file left behind";

    // Integers are JSON integers, texts JSON strings.
    auto j = nlohmann::json::parse(readFile(file()));
    // Checks the JSON type apart from the value, since a text "2" in the file would also read back
    // as 2 through GetInt.
    EXPECT_TRUE(j["usr_level"].is_number_integer());
    EXPECT_EQ(j["usr_level"], 2);
    EXPECT_TRUE(j["usr_haptic"].is_string());
    EXPECT_EQ(j.size(), 4u);

    StoredSettings::SetPath(file());  // drops memory: what follows comes from the file
    EXPECT_EQ(StoredSettings::GetInt("usr_level", 1), 2);
    EXPECT_EQ(StoredSettings::GetInt("usr_likes", 0), -7);
    EXPECT_EQ(StoredSettings::GetString("usr_haptic", "False"), "True");
    EXPECT_EQ(StoredSettings::GetString("name"), "Zoë \"quoted\"\n");
}

// A value of the wrong kind counts as absent for that getter and is not an error. The text here is
// "two" on purpose: a text holding a whole number, such as "5", would be read as an integer.
TEST_F(StoredSettingsTest, AKeyOfTheOtherKindReadsAsTheDefault) {
    StoredSettings::SetString("usr_level", "two");
    StoredSettings::SetInt("usr_haptic", 1);
    EXPECT_EQ(StoredSettings::GetInt("usr_level", 1), 1);
    EXPECT_EQ(StoredSettings::GetString("usr_haptic", "True"), "True");
    // Writing the other kind replaces the value.
    StoredSettings::SetInt("usr_level", 5);
    EXPECT_EQ(StoredSettings::GetInt("usr_level", 1), 5);
    // The integer 5 has taken the place of the text under the same key, so the text getter falls
    // back to "x".
    EXPECT_EQ(StoredSettings::GetString("usr_level", "x"), "x");
}

TEST_F(StoredSettingsTest, OnlyChangesMakeAFlushWrite) {
    StoredSettings::SetInt("usr_level", 3);
    ASSERT_TRUE(StoredSettings::Flush());
    auto written = fs::last_write_time(file());
    // With the file gone, any write would bring it back. Its absence after the next Flush proves
    // that no write took place, without depending on timestamps.
    fs::remove(file());
    StoredSettings::SetInt("usr_level", 3);  // the same value: no change
    EXPECT_FALSE(StoredSettings::Dirty());
    EXPECT_TRUE(StoredSettings::Flush());
    EXPECT_FALSE(fs::exists(file()));
    StoredSettings::SetInt("usr_level", 4);
    EXPECT_TRUE(StoredSettings::Dirty());
    EXPECT_TRUE(StoredSettings::Flush());
    // Greater or equal, because two writes close together can carry the same timestamp on a file
    // system with coarse times.
    EXPECT_GE(fs::last_write_time(file()), written);
}

TEST_F(StoredSettingsTest, DeletesReachTheFileAtTheNextFlush) {
    StoredSettings::SetInt("a", 1);
    StoredSettings::SetInt("b", 2);
    ASSERT_TRUE(StoredSettings::Flush());
    StoredSettings::DeleteKey("a");
    EXPECT_FALSE(StoredSettings::HasKey("a"));
    ASSERT_TRUE(StoredSettings::Flush());
    // The whole object is compared, so a key "a" that lingered in the file would fail the test
    // just as a lost "b" would.
    EXPECT_EQ(nlohmann::json::parse(readFile(file())), nlohmann::json({{"b", 2}}));

    StoredSettings::DeleteAll();
    EXPECT_FALSE(StoredSettings::HasKey("b"));
    EXPECT_EQ(StoredSettings::GetInt("b", 9), 9);
    // Values written after a delete-all are what the next flush stores.
    StoredSettings::SetInt("c", 3);
    ASSERT_TRUE(StoredSettings::Flush());
    EXPECT_EQ(nlohmann::json::parse(readFile(file())), nlohmann::json({{"c", 3}}));
    StoredSettings::DeleteAll();
    ASSERT_TRUE(StoredSettings::Flush());
    // Deleting everything and flushing leaves a file with an empty object; the file itself is not
    // removed.
    EXPECT_EQ(nlohmann::json::parse(readFile(file())), nlohmann::json::object());
}

TEST_F(StoredSettingsTest, WritesAndFlushesAreTraced) {
    StoredSettings::SetInt("usr_level", 2);
    StoredSettings::SetString("usr_haptic", "False");
    StoredSettings::DeleteKey("usr_level");
    StoredSettings::Flush();
    std::vector<std::string> seen;
    for (const auto& e : engine::Trace::Captured()) seen.push_back(e.dump());
    // Two sets, one delete and one flush give four events in call order. The reads below rely on
    // that count, which is why it is an ASSERT, and on nothing else having been traced before the
    // first set.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[0].find(R"("e":"settings","key":"usr_level","value":2)"), std::string::npos);
    EXPECT_NE(seen[1].find(R"("e":"settings","key":"usr_haptic","value":"False")"),
              std::string::npos);
    // A delete is traced like a write whose value is null.
    EXPECT_NE(seen[2].find(R"("key":"usr_level","value":null)"), std::string::npos);
    EXPECT_NE(seen[3].find(R"("e":"flush","ok":true)"), std::string::npos);
}

TEST_F(StoredSettingsTest, SetPathPointsAtAnotherFile) {
    fs::path other = dataHome() / "elsewhere" / "my prefs.json";
    // The file is in place before SetPath and the first read, so the 6 can only have been loaded
    // from there.
    writeFile(other, R"({"usr_level": 6})");
    StoredSettings::SetPath(other);
    EXPECT_EQ(StoredSettings::GetInt("usr_level", 1), 6);
    StoredSettings::SetInt("usr_level", 7);
    ASSERT_TRUE(StoredSettings::Flush());
    EXPECT_EQ(nlohmann::json::parse(readFile(other))["usr_level"], 7);
    EXPECT_FALSE(fs::exists(file()));
}

// ---- unusable files ------------------------------------------------------------------------

struct BadFile {
    // Used in failure messages and, with other characters replaced, as the name of the test case.
    const char* what;
    // A std::string and not a char pointer, because some cases contain NUL bytes that would end a
    // C string early.
    std::string content;
    std::string logged;  // part of the log line besides the file name
};

class StoredSettingsBadFileTest : public StoredSettingsTest,
                                  public ::testing::WithParamInterface<BadFile> {};

TEST_P(StoredSettingsBadFileTest, IsSetAsideAndTheGameStartsFromDefaults) {
    const BadFile& c = GetParam();
    writeFile(file(), c.content);
    // The first read loads the file, and that load is what sets the bad file aside. The checks on
    // the folder and the log below depend on this call having happened.
    EXPECT_EQ(StoredSettings::GetInt("usr_level", 1), 1);
    // Some cases pair a valid "usr_likes" with one bad entry, for example 3 next to a "usr_level"
    // of 2.5. The valid key must be missing too: a bad file is refused whole, never taken over in
    // part.
    EXPECT_FALSE(StoredSettings::HasKey("usr_likes"));

    // The file is kept aside, byte for byte, under a new name; the old name is free.
    auto aside = asideFiles(file());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), c.content);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(LogHas(file().string(), c.logged)) << c.what;
    EXPECT_TRUE(LogHas("kept aside as", aside[0].string()));
    // One line of printable text, whatever bytes the file held, and never the whole of it.
    for (const std::string& line : engine::Log::Recent()) {
        // Allows 0x20 to 0x7E only, so control bytes, line breaks and anything outside ASCII have
        // to be escaped before they reach the log.
        for (const char ch : line)
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "byte " << int(ch) << " in " << line;
        // Leaves room for two long paths and some 400 characters of message. The case with 100,000
        // letters would break the limit at once if its text were logged uncut.
        EXPECT_LT(line.size(), 2 * aside[0].string().size() + 400) << line;
    }

    // The game goes on and saves normally.
    StoredSettings::SetInt("usr_level", 2);
    // Saving works again because the old name is free; compare the unread files further down,
    // where saving stays off.
    ASSERT_TRUE(StoredSettings::Flush());
    EXPECT_EQ(nlohmann::json::parse(readFile(file()))["usr_level"], 2);
}

// The expected texts also pin how the log shortens and escapes. The long text appears as its
// opening quote and 31 letters, then "...", and a line break in a key appears as \x0A. The random
// bytes carry an explicit length, as the constructor would otherwise stop at the first NUL. The
// range cases use 3000000000 either side of zero, beyond the 32-bit limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSettingsBadFileTest,
    ::testing::Values(
        BadFile{"garbage", "usr_level = 2\n", "line 1, column 1"},
        BadFile{"random bytes", std::string("\xfe\xed\x00\x01\n\x7f\x80\xff\x1b[2J", 13),
                "last read: '\\xFE'"},
        BadFile{"long text with a control byte",
                "{\"usr_name\": \"" + std::string(100000, 'a') + "\x01\"}",
                "last read: '\"" + std::string(31, 'a') + "...'"},
        BadFile{"line break in a key", R"({"usr\nlevel": true})",
                "key \"usr\\x0Alevel\": expected an integer or a text"},
        BadFile{"truncated", "{\"usr_level\": 2,\n \"usr_hap", "line 2, column"},
        BadFile{"zero-filled", std::string(4096, '\0'), "line 1, column 1"},
        BadFile{"empty", "", "line 1, column 1"},
        BadFile{"not an object", "[1, 2]", "expected an object"},
        BadFile{"fraction", R"({"usr_likes": 3, "usr_level": 2.5})",
                "key \"usr_level\": expected an integer or a text, found a fractional number"},
        BadFile{"boolean", R"({"usr_haptic": true})",
                "key \"usr_haptic\": expected an integer or a text, found a boolean"},
        BadFile{"null", R"({"usr_haptic": null})", "found null"},
        BadFile{"nested", R"({"usr_level": {"v": 2}})", "found an object"},
        BadFile{"too large", R"({"usr_likes": 3000000000})", "found an integer out of range"},
        BadFile{"too small", R"({"usr_likes": -3000000000})", "found an integer out of range"}),
    [](const auto& info) {
        // Test names may not contain spaces or dashes, so "zero-filled" becomes zero_filled. Two
        // descriptions that differ only in such characters would collide.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(StoredSettingsTest, ASecondBadFileGetsItsOwnAsideName) {
    writeFile(file(), "{");
    // The value is not of interest; the read makes the settings load the file and set it aside.
    StoredSettings::GetInt("x", 0);
    writeFile(file(), "}");
    // Setting the path again drops what is in memory, so the next read loads the second bad file.
    StoredSettings::SetPath(file());
    StoredSettings::GetInt("x", 0);
    auto aside = asideFiles(file());
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set, since the folder lists the two copies in no particular order. Finding
    // both texts shows that the second copy did not overwrite the first.
    std::set<std::string> contents{readFile(aside[0]), readFile(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"{", "}"}));
}

// Only a text that is entirely a whole number within 32 bits converts. A trailing letter, a
// leading space, an empty text and 9999999999 all give the default.
TEST_F(StoredSettingsTest, ATextHoldingAWholeNumberReadsAsThatNumber) {
    writeFile(file(),
              R"({"a": "5", "b": "-12", "c": "5x", "d": " 5", "e": "", "f": "9999999999"})");
    EXPECT_EQ(StoredSettings::GetInt("a", 1), 5);
    EXPECT_EQ(StoredSettings::GetInt("b", 1), -12);
    for (const char* key : {"c", "d", "e", "f"})
        EXPECT_EQ(StoredSettings::GetInt(key, 1), 1) << key;
    // Texts that do not convert are still valid settings, so the file stays in place.
    EXPECT_TRUE(asideFiles(file()).empty());
}

TEST_F(StoredSettingsTest, AFileWithManyKeysIsSaved) {
    // 200,000 keys took minutes (past the test's time limit) when each key written was looked up
    // in the ones written before it.
    for (int i = 0; i < 200000; ++i) StoredSettings::SetInt("k" + std::to_string(i), i);
    ASSERT_TRUE(StoredSettings::Flush());
    // Drops memory, so the last key has to come back from the saved file, which also covers
    // loading that many keys.
    StoredSettings::SetPath(file());
    EXPECT_EQ(StoredSettings::GetInt("k199999", -1), 199999);
}

TEST_F(StoredSettingsTest, IntegerLimitsAndTextsAreRead) {
    writeFile(file(), R"({"lo": -2147483648, "hi": 2147483647, "t": "", "u": "\u00e9"})");
    // Both ends of the 32-bit range are accepted as they stand; the out-of-range cases above lie
    // beyond them.
    EXPECT_EQ(StoredSettings::GetInt("lo", 0), INT32_MIN);
    EXPECT_EQ(StoredSettings::GetInt("hi", 0), INT32_MAX);
    EXPECT_TRUE(StoredSettings::HasKey("t"));
    // An empty text is a stored value and must not be mistaken for a missing key, which would give
    // "d".
    EXPECT_EQ(StoredSettings::GetString("t", "d"), "");
    EXPECT_EQ(StoredSettings::GetString("u"), "\xc3\xa9");
    EXPECT_TRUE(asideFiles(file()).empty());
}

// ---- files that were not read are never replaced -------------------------------------------

struct Unread {
    // Becomes the test name unchanged, so it may hold only letters, digits and underscores.
    const char* what;
    // Puts something at `file` that cannot be read as settings; returns what must not change.
    std::string (*place)(const fs::path& file);
    // Part of the one log line expected when the settings are first read.
    const char* logged;
};

// What a path holds, to compare before and after: the kind of thing and a file's bytes.
std::string snapshot(const fs::path& p) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link that loops can still be described. With
    // the error code, a missing path gives the type "not found" and does not throw.
    const auto st = fs::symlink_status(p, ec);
    std::string out = std::to_string(int(st.type()));
    // Only a regular file is opened. Reading a FIFO here would block until something wrote to it.
    // A link is recorded by its stored target, so replacing the link by a file changes the
    // snapshot.
    if (fs::is_symlink(st))
        out += " -> " + fs::read_symlink(p).string();
    else if (fs::is_regular_file(st))
        out += " " + readFile(p);
    return out;
}

class StoredSettingsUnreadTest : public StoredSettingsTest,
                                 public ::testing::WithParamInterface<Unread> {};

TEST_P(StoredSettingsUnreadTest, PlaysFromDefaultsSaysSoOnceAndLeavesItAlone) {
    const Unread& c = GetParam();
    fs::create_directories(file().parent_path());
    c.place(file());
    // Taken after the obstacle is placed and before the first settings call, so any change made by
    // loading or by saving is caught.
    const std::string before = snapshot(file());
    // The first read meets the unusable path. It must return the default, and for a FIFO it must
    // return at all and not wait for a writer.
    EXPECT_EQ(StoredSettings::GetInt("usr_level", 1), 1);
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_TRUE(LogHas(c.logged, "progress will not be saved")) << engine::Log::Recent()[0];
    EXPECT_FALSE(StoredSettings::Saves());

    StoredSettings::SetInt("usr_level", 5);
    // Flushing twice with a pending change checks both that saving stays refused and that the
    // refusal adds no log lines to the one from loading.
    EXPECT_FALSE(StoredSettings::Flush());
    EXPECT_FALSE(StoredSettings::Flush());
    EXPECT_EQ(engine::Log::Recent().size(), 1u) << "said more than once";
    EXPECT_EQ(snapshot(file()), before);
    EXPECT_TRUE(asideFiles(file()).empty());
    // The planted entry must be the only one in the folder: no temporary and no copy set aside.
    for (const auto& e : fs::directory_iterator(file().parent_path()))
        EXPECT_EQ(e.path(), file()) << "left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredSettingsUnreadTest,
                         ::testing::Values(Unread{"Folder",
                                                  [](const fs::path& f) {
                                                      // A folder with something in it, created along with
                                                      // the entry "x".
                                                      fs::create_directories(f / "x");
                                                      return std::string();
                                                  },
                                                  "is a folder"},
                                           Unread{"Fifo",
                                                  [](const fs::path& f) {
                                                      EXPECT_EQ(::mkfifo(f.c_str(), 0600), 0);
                                                      return std::string();
                                                  },
                                                  "is a FIFO"},
                                           Unread{"LinkToADevice",
                                                  [](const fs::path& f) {
                                                      fs::create_symlink("/dev/null", f);
                                                      return std::string();
                                                  },
                                                  "is a device"},
                                           Unread{"LinkLoop",
                                                  [](const fs::path& f) {
                                                      // The link's target is its own name in the same
                                                      // folder, so following it never ends and resolving
                                                      // it fails.
                                                      fs::create_symlink(f.filename(), f);
                                                      return std::string();
                                                  },
                                                  "cannot reach settings file"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Permission denied, which root never meets: a child that drops to nobody tries to use a file
// only root may read.
TEST_F(StoredSettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    writeFile(file(), R"({"usr_level": 7})");
    // Root can read the file even without permission bits, so the actual attempt has to be made in
    // a child that has given up root.
    fs::permissions(file(), fs::perms::none);
    const pid_t pid = ::fork();
    // The child reports through its exit code: 10 for a failed user change, 11 for a wrong value,
    // 12 for a missing log line, 13 for a save that claimed success. Only 0 passes. It leaves by
    // _exit so that it never runs the rest of the test program.
    if (pid == 0) {
        engine::Log::SetQuiet(true);
        // The group is changed first; after setuid has given up root, setgid would be refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
        StoredSettings::SetPath(file());
        // The default 1 is expected, not the stored 7, because the file cannot be opened by this
        // user.
        if (StoredSettings::GetInt("usr_level", 1) != 1) ::_exit(11);
        if (!LogHas("cannot read settings file", "Permission denied")) ::_exit(12);
        StoredSettings::SetInt("usr_level", 2);
        ::_exit(StoredSettings::Flush() ? 13 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The parent is still root and can read the file. The exact bytes are compared, so even a
    // rewrite with the same value but other spacing would show.
    EXPECT_EQ(readFile(file()), R"({"usr_level": 7})");
}

TEST_F(StoredSettingsTest, RefusesAPathThatIsNotARegularFile) {
    EXPECT_FALSE(StoredSettings::Refusal(file()));  // missing: a new file is fine
    writeFile(file(), "{}");
    EXPECT_FALSE(StoredSettings::Refusal(file()));
    // The refusal is the message itself; a path that can be used gives an empty optional.
    EXPECT_EQ(StoredSettings::Refusal("/dev/null").value_or(""),
              "settings path /dev/null is a device, not a settings file");
    EXPECT_TRUE(StoredSettings::Refusal(dataHome()));
}

// ---- links and temporary files -------------------------------------------------------------

TEST_F(StoredSettingsTest, ALinkedFileIsReplacedWhereItLivesAndTheLinkKept) {
    const fs::path real = dataHome() / "synced" / "real.json";
    writeFile(real, R"({"usr_level": 3})");
    fs::create_directories(file().parent_path());
    // The target is relative to the folder of the link, so ../synced/real.json leads from there to
    // the same file as `real`.
    fs::create_symlink("../synced/real.json", file());
    EXPECT_EQ(StoredSettings::GetInt("usr_level", 1), 3);
    StoredSettings::SetInt("usr_level", 4);
    ASSERT_TRUE(StoredSettings::Flush());
    // A rename onto the link's own path would have turned it into a plain file and left real.json
    // at 3.
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(nlohmann::json::parse(readFile(real))["usr_level"], 4);
    // One folder should hold just the link and the other just the real file, so a temporary left
    // in either gives a count of 2.
    for (const fs::path& folder : {file().parent_path(), real.parent_path()})
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << folder;
}

TEST_F(StoredSettingsTest, TheTemporaryFileIsNeverOpenedThroughALink) {
    // Stale links where temporary files were or could be named: none is written through.
    const fs::path victim = dataHome() / "victim.txt";
    writeFile(victim, "keep me");
    fs::create_directories(file().parent_path());
    // (Each test runs in a process of its own, so its first save's temporary name is -0.)
    fs::create_symlink(victim, fs::path(file()) += ".tmp");
    // Occupies the names that this process would use for its first 20 temporaries. Saves have to
    // succeed in spite of the taken names and without following any of the links.
    for (int n = 0; n < 20; ++n)
        fs::create_symlink(victim, fs::path(file()) += fmt::format(".tmp-{}-{}", ::getpid(), n));
    // Three saves write 2, 3 and 4, so the final check expects 4 and each save has a change to
    // write.
    for (int i = 0; i < 3; ++i) {
        StoredSettings::SetInt("usr_level", i + 2);
        ASSERT_TRUE(StoredSettings::Flush());
    }
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_EQ(nlohmann::json::parse(readFile(file()))["usr_level"], 4);
}

TEST_F(StoredSettingsTest, TwoRunsSavingTheSameFileBothLandWhole) {
    pid_t pids[2];
    for (int who = 0; who < 2; ++who) {
        pids[who] = ::fork();
        if (pids[who] == 0) {
            engine::Log::SetQuiet(true);
            // Drops whatever memory the child inherited from the fork, so each run starts from the
            // file.
            StoredSettings::SetPath(file());
            for (int i = 0; i < 300; ++i) {
                // All three keys are set before each flush, so what a run loaded from the other
                // never shows in its own saves.
                StoredSettings::SetInt("who", who);
                StoredSettings::SetInt("n", i);
                StoredSettings::SetString("blob", std::string(5000, char('a' + who)));
                if (!StoredSettings::Flush()) ::_exit(3);
            }
            ::_exit(0);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    const auto j = nlohmann::json::parse(readFile(file()));
    // Either run may land last, but the last save of each has n at 299, so the result does not
    // depend on the order.
    EXPECT_EQ(j["n"], 299);
    // Run 0 writes 'a' and run 1 writes 'b'. The blob must match the "who" beside it; a file mixed
    // from both runs would not.
    EXPECT_EQ(j["blob"], std::string(5000, char('a' + j["who"].get<int>())));
}

// ---- saves that cannot be written ----------------------------------------------------------
// The tests run as root, so permissions cannot block a write; things in the way can.

struct Obstacle {
    const char* what;
    fs::path (*place)(const fs::path& file);  // blocks saving to `file`, returns what to remove
};

class StoredSettingsUnwritableTest : public StoredSettingsTest,
                                     public ::testing::WithParamInterface<Obstacle> {};

TEST_P(StoredSettingsUnwritableTest, FlushFailsLoudlyAndLosesNothing) {
    // Two folders deep, so an obstacle can take the place of "sub" while "blocked" is an ordinary
    // folder.
    fs::path target = dataHome() / "blocked" / "sub" / "prefs.json";
    fs::path obstacle = GetParam().place(target);
    StoredSettings::SetPath(target);
    StoredSettings::SetInt("usr_level", 4);
    StoredSettings::SetString("usr_haptic", "False");

    // Clears what placing the path and loading may have logged, so that the single line counted
    // below belongs to the failed flush.
    engine::Log::ClearRecent();
    EXPECT_FALSE(StoredSettings::Flush());
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_TRUE(LogHas("cannot save settings to " + target.string(), "values kept in memory"))
        << engine::Log::Recent()[0];
    // The change stays pending after the failure, and that is what makes the later Flush write
    // without any new Set call.
    EXPECT_TRUE(StoredSettings::Dirty());
    EXPECT_EQ(StoredSettings::GetInt("usr_level", 1), 4);
    EXPECT_EQ(StoredSettings::GetString("usr_haptic", "True"), "False");
    EXPECT_NE(engine::Trace::Captured().back().dump().find(R"("e":"flush","ok":false)"),
              std::string::npos);

    // Once the way is clear the same values are saved.
    fs::remove_all(obstacle);
    EXPECT_TRUE(StoredSettings::Flush());
    EXPECT_FALSE(StoredSettings::Dirty());
    auto j = nlohmann::json::parse(readFile(target));
    // Compares the full object, so both values kept in memory must have arrived and nothing else.
    EXPECT_EQ(j, nlohmann::json({{"usr_level", 4}, {"usr_haptic", "False"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSettingsUnwritableTest,
    ::testing::Values(Obstacle{"FolderIsAFile",
                               [](const fs::path& f) {
                                   // writeFile creates "blocked" and puts a regular file where the
                                   // folder "sub" is needed.
                                   writeFile(f.parent_path(), "a file where the folder should be");
                                   return f.parent_path();
                               }},
                      Obstacle{"FolderIsReadOnlyFileSystem",
                               [](const fs::path& f) {
                                   // A link into /proc, where nothing can be created.
                                   fs::create_directories(f.parent_path().parent_path());
                                   // Only the parent "blocked" is created beforehand, as the link
                                   // itself has to take the name "sub".
                                   fs::create_directory_symlink("/proc/self/fdinfo",
                                                                f.parent_path());
                                   return f.parent_path();
                               }}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- crash safety --------------------------------------------------------------------------
// Writer processes flush generation after generation and are killed with SIGKILL at random
// moments. After every kill the file must parse and hold exactly one whole generation, never
// older than the one seen before. TALKISLE_SETTINGS_KILLS raises the count (tools/
// settings_crash_soak.sh runs 10,000).

TEST_F(StoredSettingsTest, SurvivesWritersKilledAtRandomMoments) {
    int kills = 300;
    if (const char* n = std::getenv("TALKISLE_SETTINGS_KILLS")) kills = std::atoi(n);
    fs::path target = dataHome() / "crash" / "prefs.json";
    StoredSettings::SetPath(target);
    // Generation 0 has to be on disk before the first kill. Round 0 does not wait for its writer,
    // which may die before writing anything, and the file must still parse then.
    applyGeneration(0);
    ASSERT_TRUE(StoredSettings::Flush());
    StoredSettings::Reset();

    // The fixed seed repeats the same series of pauses in each run; where a kill lands still
    // varies with scheduling.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pauseUs(0, 6000);
    auto temporaries = [&] {
        int n = 0;
        // Each comparison adds 0 or 1, so n counts the names that start with prefs.json.tmp-.
        for (const auto& e : fs::directory_iterator(target.parent_path()))
            n += e.path().filename().string().rfind("prefs.json.tmp-", 0) == 0;
        return n;
    };
    int lastGen = 0, midFlush = 0, early = 0;
    for (int k = 0; k < kills; ++k) {
        // The writer reports through this pipe that it has loaded. The write end stays open across
        // exec, and its number is passed in the environment.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // One kill in ten does not wait for the writer to load: any moment counts.
        bool waitReady = k % 10 != 0;
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child starts the binary afresh, so the writer loads from disk and shares no memory
        // with this process. The variables are set after the fork and therefore never reach the
        // parent.
        if (pid == 0) {
            ::close(ready[0]);
            ::setenv("TALKISLE_SETTINGS_WRITER", target.c_str(), 1);
            ::setenv("TALKISLE_SETTINGS_READY_FD", std::to_string(ready[1]).c_str(), 1);
            ::execl("/proc/self/exe", "settings-writer", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        if (waitReady) {
            char b = 0;
            // The parent has closed its own write end by now, so if the writer dies early, read
            // returns 0 and the test fails here. With that end open it would wait forever.
            ASSERT_EQ(::read(ready[0], &b, 1), 1) << "writer died before loading";
        } else {
            ++early;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the writer to be gone, and not just signalled, keeps the file still while it
        // is read below.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(ready[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended on its own, status " << status;
        // A temporary still present shows that a flush was cut short. The figure is only printed,
        // since no given number of such kills can be relied on.
        if (temporaries() > 0) ++midFlush;

        std::string text = readFile(target);
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(text);
        } catch (const std::exception& e) {
            // FAIL ends the test at once, leaving the broken file as the last state written.
            FAIL() << "kill " << k << ": file does not parse: " << e.what();
        }
        ASSERT_TRUE(j.is_object() && j.contains("gen") && j["gen"].is_number_integer())
            << "kill " << k;
        int gen = j["gen"].get<int>();
        // An equal generation is fine: a writer killed before finishing its first flush leaves the
        // file as it was.
        ASSERT_GE(gen, lastGen) << "kill " << k << ": went back to an older generation";
        // The file names its own generation, and the complete content is rebuilt from that number,
        // so a missing key, a shortened blob or a value from another generation all fail.
        ASSERT_EQ(j, expectedGeneration(gen)) << "kill " << k << ": a torn generation " << gen;
        lastGen = gen;
    }
    // The kills landed while writers were busy: the generations moved on. How far depends on
    // the machine's speed (a sanitizer build on a loaded machine writes few), so only progress
    // itself is required.
    EXPECT_GE(lastGen, 5);
    std::printf("%d kills (%d before loading), %d generations written, %d in mid-flush\n", kills,
                early, lastGen, midFlush);
    // The next start reads the last generation and clears what killed writers left behind.
    StoredSettings::SetPath(target);
    // This read loads the file in the parent, and the temporaries are expected to be gone only
    // after it, so it must come before the count below.
    EXPECT_EQ(StoredSettings::GetInt("gen", -1), lastGen);
    EXPECT_EQ(temporaries(), 0);
    // Saving must still work after all the kills, with leftovers cleared and the last generation
    // loaded.
    StoredSettings::SetInt("gen", lastGen + 1);
    EXPECT_TRUE(StoredSettings::Flush());
}
