// The trace: one JSON object per line for what a player would see or feel, each stamped with
// the simulated time `t` and frame `f`. Tools and tests read it; it is a stable interface.
//
//   {"t":1.5,"f":90,"e":"copy","key":"UI/SelectTalk"}
//
// Events cost nothing while no trace file is open and capture is off.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Trace {
  public:
    // In the browser build this name is the page's console: one console.log a line.
    static constexpr const char* kConsole = "console";

    static bool Open(const std::string& path);
    static void Close();
    // Keep events in memory too (tests).
    static void SetCapture(bool on);
    static bool Enabled() { return enabled_; }

    // Writes {"t":..,"f":..,"e":name, ...fields}.
    static void Event(const char* name, nlohmann::json fields = nlohmann::json::object());
    // Hands the lines written so far to the file; the frame loop calls it at the end of every
    // frame, so a run that dies leaves a whole trace up to its last frame.
    static void Flush();

    static const std::vector<nlohmann::ordered_json>& Captured();
    static void ClearCaptured();

  private:
    static inline bool enabled_ = false;
};

}  // namespace engine
