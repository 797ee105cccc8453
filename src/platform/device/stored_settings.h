// Stored settings: integer and text values by key that survive the program, kept in one JSON
// object file (`{"usr_level": 2, "usr_haptic": "True"}`): integers as JSON integers, texts as
// JSON strings.
//
// The file is prefs.json in the data folder (DataFolder) unless SetPath names another one
// (`--prefs FILE`). It is read on first use. Writes change memory only; Flush puts them on
// disk: it writes a temporary file in the same folder, syncs it, renames it over the old file
// and syncs the folder, so a crash or power cut leaves either the old or the new file.
//
// Flush follows a symbolic link and replaces the file it points to, in that file's folder; its
// temporary file is created new under a name of its own, so two runs on one file both land
// whole (the last one wins).
//
// A file that does not parse, or holds anything but integers and strings, is renamed aside
// (prefs.json.corrupt-<UTC time>), reported in one log line naming it and the problem, and
// the game starts from defaults. A file that is there but cannot be read, or a path that is not
// a regular file (a device, a FIFO, a folder), is never replaced: one log line, defaults, and
// Flush writes nothing. A folder that cannot be written makes Flush return false with one log
// line; the values stay in memory and the next Flush tries again.
//
// Trace: `settings` {key, value} for each write or delete, `flush` {ok} for each Flush.
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class StoredSettings {
  public:
    // The value stored under `key`, or `def` when the key is missing or holds the other kind
    // (a text holding a whole number reads as that number).
    static int32_t GetInt(const std::string& key, int32_t def = 0);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int32_t value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Forgets every value; the file follows at the next Flush.
    static void DeleteAll();

    // Writes the values to the file if anything changed since the last successful flush.
    // False (and one log line) when the file could not be written; nothing is lost in memory.
    static bool Flush();

    // Uses `file` from now on (the current values are dropped and the file read on next use).
    // An empty path goes back to the default.
    static void SetPath(const std::filesystem::path& file);
    static std::filesystem::path Path();
    static std::filesystem::path DefaultPath();
    // Why `file` cannot be a settings file (it is there and is not a regular file), or nothing.
    static std::optional<std::string> Refusal(const std::filesystem::path& file);
    // False when the file was there but could not be read: this run saves nothing.
    static bool Saves();

    // True when there are changes not yet flushed.
    static bool Dirty();
    // Drops memory and the path (tests); nothing is written.
    static void Reset();
};

}  // namespace engine
