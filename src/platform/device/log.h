// The platform log: one line per call, to standard error and optionally to a file.
//
// A line repeated back to back is counted, not repeated: the count is written once a
// different line arrives (or at Flush), so a fault that repeats every frame stays readable.
// Every line is also a `log` event of the trace.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
  public:
    // Detail: a routine line of a simulated service, kept out of the terminal: it goes to the
    // --log file and the trace only.
    enum class Level { Detail, Info, Warning, Error };

    static void Write(Level level, std::string_view line);
    static void Detail(std::string_view line) { Write(Level::Detail, line); }
    static void Info(std::string_view line) { Write(Level::Info, line); }
    static void Warning(std::string_view line) { Write(Level::Warning, line); }
    static void Error(std::string_view line) { Write(Level::Error, line); }

    template <class... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    // Also write to this file (appending). Empty path: standard error only. False, with the
    // reason in `why`, when it cannot be opened; a write that fails later is one line on
    // standard error and the file is dropped.
    static bool OpenFile(const std::string& path, std::string* why = nullptr);
    // Silences standard error (tests keep their output clean); file and trace still get lines.
    static void SetQuiet(bool quiet);
    // Writes the pending repeat count, if any.
    static void Flush();

    // Every line written (after repeat folding), for tests: the most recent ones first lost.
    static const std::vector<std::string>& Recent();
    static void ClearRecent();
    static void Reset();
};

}  // namespace engine
