// The analytics sink: design events (a name, with or without a number) and level progression
// events (a status and one or two level texts), each appended as one JSON line to a local
// file and sent to the trace as an `analytics` event.
//
//   {"t":12.5,"f":750,"event":"design","id":"ui:open","value":2.0}
//   {"t":40.0,"f":2400,"event":"progression","status":"complete","statusValue":2,"levels":["3"]}
//
// The file is analytics.jsonl in the data folder (next to the settings) unless SetPath names
// another (`--analytics FILE`); each line is written out when the event happens. Events
// before Initialize, or with an undefined status or an empty name, are refused with one log
// line and an `analytics` trace event {"event": "refused"}, as the real service refuses
// them. A file that cannot be written is reported once; events still reach the trace.
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class Analytics {
  public:
    // The game's keys, sent with every event batch by a real service; kept for the trace.
    static void Configure(std::string gameKey, std::string secretKey);
    static void Initialize();
    static bool IsInitialized();

    static void DesignEvent(const std::string& eventId);
    static void DesignEvent(const std::string& eventId, float value);
    static void ProgressionEvent(ProgressionStatus status, const std::string& progression01);
    static void ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                 const std::string& progression02);

    // Events accepted so far.
    static int64_t EventCount();

    // Empty: the default path. Takes effect for the next event.
    static void SetPath(const std::filesystem::path& file);
    static std::filesystem::path Path();
    static std::filesystem::path DefaultPath();
    // Closes the file and forgets the state (tests, shutdown).
    static void Reset();
};

}  // namespace engine
