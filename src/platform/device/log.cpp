/*
 * Folds repeated lines, then sends each remaining one to standard error, an optional file, a list
 * of recent lines and the trace. Write does the folding and emit the sending. Everything shares
 * one LogState without a lock, and the sinks are spdlog's single-threaded kind, so calls must not
 * overlap between threads.
 */
#include "platform/device/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/device/test_reset.h"
#include "platform/device/trace.h"

namespace engine {

namespace {
struct LogState {
    std::shared_ptr<spdlog::logger> err;
    std::shared_ptr<spdlog::logger> file;
    std::string filePath;
    std::string fileError;  // set by the file's writer when a write failed
    bool quiet = false;
    std::string last;
    Log::Level lastLevel = Log::Level::Info;
    int repeats = 0;
    std::vector<std::string> recent;
};

// Built on first use, so logging works even during static initialisation.
LogState& state() {
    static LogState s;
    if (!s.err) {
        s.err = std::make_shared<spdlog::logger>("talkisle",
                                                 std::make_shared<spdlog::sinks::stderr_sink_st>());
        s.err->set_pattern("%v");
    }
    return s;
}

constexpr size_t kRecentKept = 4096;

// Leaves `last` and `repeats` alone, so flushRepeats can send its count through here without it
// being folded.
void emit(Log::Level level, const std::string& line) {
    LogState& s = state();
    auto lvl = level == Log::Level::Error     ? spdlog::level::err
               : level == Log::Level::Warning ? spdlog::level::warn
                                              : spdlog::level::info;
    if (!s.quiet && level != Log::Level::Detail) s.err->log(lvl, line);
    if (s.file) {
        s.file->log(lvl, line);
        // Flushing each line brings a write failure out now, in time for the check below.
        s.file->flush();
        if (!s.fileError.empty()) {
            // Said once; the log goes on on standard error.
            s.file.reset();
            s.err->error("cannot write the log to {}: {}; logging to standard error only",
                         s.filePath, s.fileError);
        }
    }
    if (s.recent.size() >= kRecentKept) s.recent.erase(s.recent.begin());
    s.recent.push_back(line);
    Trace::Event("log", {{"line", line}});
}

// Three equal lines give the line once, then "repeated 2 more times", at the level of that line.
void flushRepeats(LogState& s) {
    if (s.repeats > 0) {
        emit(s.lastLevel, fmt::format("(last line repeated {} more times)", s.repeats));
        s.repeats = 0;
    }
}
}  // namespace

void Log::Write(Level level, std::string_view line) {
    LogState& s = state();
    // The same text at another level is a new line. Empty lines are never folded, since an empty
    // `last` means there is nothing to compare with.
    if (line == s.last && level == s.lastLevel && !s.last.empty()) {
        ++s.repeats;
        return;
    }
    // Must come before `lastLevel` is overwritten, because the count is written at the old level.
    flushRepeats(s);
    s.last = std::string(line);
    s.lastLevel = level;
    emit(level, s.last);
}

// The previous file is let go first, so a failed open leaves standard error only.
bool Log::OpenFile(const std::string& path, std::string* why) {
    LogState& s = state();
    s.file.reset();
    s.fileError.clear();
    s.filePath = path;
    if (path.empty()) return true;
    try {
        s.file = std::make_shared<spdlog::logger>(
            "talkisle-file", std::make_shared<spdlog::sinks::basic_file_sink_st>(path));
        s.file->set_pattern("%v");
        // Only notes the first reason. Dropping the logger here would destroy it while it is still
        // running, so emit does that afterwards.
        s.file->set_error_handler([](const std::string& msg) {
            LogState& st = state();
            const size_t colon = msg.rfind(": ");
            if (st.fileError.empty())
                st.fileError = colon == std::string::npos ? msg : msg.substr(colon + 2);
        });
        return true;
    } catch (const std::exception& e) {
        // spdlog's text repeats the path; the reason is what follows its last colon.
        const std::string text = e.what();
        const size_t colon = text.rfind(": ");
        if (why) *why = colon == std::string::npos ? text : text.substr(colon + 2);
        return false;
    }
}

void Log::SetQuiet(bool quiet) {
    state().quiet = quiet;
}
void Log::Flush() {
    flushRepeats(state());
}
const std::vector<std::string>& Log::Recent() {
    return state().recent;
}
void Log::ClearRecent() {
    state().recent.clear();
}

// A pending repeat count is dropped unwritten; the open file and the quiet setting stay.
void Log::Reset() {
    LogState& s = state();
    s.repeats = 0;
    s.last.clear();
    s.recent.clear();
}

TALKISLE_TEST_RESET(Log, Records, Log::Reset);

}  // namespace engine
