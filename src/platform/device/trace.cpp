#include "platform/device/trace.h"

#include <cmath>
#include <cstdio>

#include "platform/time/clock.h"

namespace engine {

namespace {
struct TraceState {
    std::FILE* file = nullptr;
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
    s.file = std::fopen(path.c_str(), "w");
    enabled_ = s.file || s.capture;
    return s.file != nullptr;
}

void Trace::Close() {
    TraceState& s = state();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    enabled_ = s.capture;
}

void Trace::SetCapture(bool on) {
    TraceState& s = state();
    s.capture = on;
    enabled_ = s.file || s.capture;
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
    if (s.file) {
        std::string line = e.dump();
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), s.file);
    }
    if (s.capture) s.captured.push_back(std::move(e));
}

void Trace::Flush() {
    if (std::FILE* f = state().file) std::fflush(f);
}

const std::vector<nlohmann::ordered_json>& Trace::Captured() {
    return state().captured;
}
void Trace::ClearCaptured() {
    state().captured.clear();
}

}  // namespace engine
