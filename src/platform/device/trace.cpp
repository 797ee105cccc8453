#include "platform/device/trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#endif

#include "platform/device/log.h"
#include "platform/device/test_reset.h"
#include "platform/time/clock.h"

namespace engine {

namespace {
struct TraceState {
    std::FILE* file = nullptr;
    bool console = false;  // the browser's console, one console.log a line
    std::string path;
    bool capture = false;
    std::vector<nlohmann::ordered_json> captured;
};
TraceState& state() {
    static TraceState s;
    return s;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    TraceState& s = state();
    s.path = path;
#ifdef __EMSCRIPTEN__
    if (path == kConsole) {
        s.console = true;
        enabled_ = true;
        return true;
    }
#endif
    s.file = std::fopen(path.c_str(), "w");
    enabled_ = s.file || s.capture;
    return s.file != nullptr;
}

namespace {
// A trace that cannot be written is said once, and the run goes on without it.
void dropFile(TraceState& s, int err) {
    // Must be null before the log call below: log lines are trace events too and would otherwise
    // be written to the closed file.
    s.file = nullptr;
    Trace::SetCapture(s.capture);
    Log::Error(fmt::format("cannot write the trace to {}: {}; the run goes on without it", s.path,
                           std::strerror(err)));
}
}  // namespace

void Trace::Close() {
    TraceState& s = state();
    if (s.file) {
        std::FILE* f = s.file;
        const bool ok = std::fflush(f) == 0 && !std::ferror(f);
        const int err = errno;
        s.file = nullptr;
        if (std::fclose(f) != 0 || !ok) dropFile(s, ok ? errno : err);
    }
    s.console = false;
    enabled_ = s.capture;
}

void Trace::SetCapture(bool on) {
    TraceState& s = state();
    s.capture = on;
    enabled_ = s.file || s.console || s.capture;
}

void Trace::Event(const char* name, nlohmann::json fields) {
    if (!enabled_) return;
    TraceState& s = state();
    nlohmann::ordered_json e = nlohmann::ordered_json::object();
    // Times are rounded to the microsecond so traces compare equal across runs.
    e["t"] = std::round(Time::time() * 1e6) / 1e6;
    e["f"] = Time::frameCount();
    e["e"] = name;
    for (auto& [k, v] : fields.items()) e[k] = v;
#ifdef __EMSCRIPTEN__
    if (s.console) emscripten_console_log(e.dump().c_str());
#endif
    if (s.file) {
        std::string line = e.dump();
        line.push_back('\n');
        if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size()) {
            const int err = errno;
            std::FILE* f = s.file;
            s.file = nullptr;
            std::fclose(f);
            dropFile(s, err);
        }
    }
    if (s.capture) s.captured.push_back(std::move(e));
}

void Trace::Flush() {
    TraceState& s = state();
    if (s.file && std::fflush(s.file) != 0) {
        const int err = errno;
        std::FILE* f = s.file;
        s.file = nullptr;
        std::fclose(f);
        dropFile(s, err);
    }
}

const std::vector<nlohmann::ordered_json>& Trace::Captured() {
    return state().captured;
}
void Trace::ClearCaptured() {
    state().captured.clear();
}

TALKISLE_TEST_RESET(Trace, Records, Trace::ClearCaptured);

}  // namespace engine
