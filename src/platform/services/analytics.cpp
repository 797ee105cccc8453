/*
 * Turns accepted design and progression events into JSON lines in an append-only file and into
 * trace events. Each public event call goes through accepting(), which refuses bad ones, then
 * builds an ordered JSON object and hands it to record(), which counts, writes and traces it. All
 * of this shares one AnalyticsState. The file is opened on the first accepted event, and after a
 * failure it is left alone until SetPath or Reset clears the failure.
 */
#include "platform/services/analytics.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/device/data_folder.h"
#include "platform/device/log.h"
#include "platform/device/test_reset.h"
#include "platform/device/trace.h"
#include "platform/time/clock.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// file and openFailed together tell three situations apart: null and false is not tried yet,
// non-null is open, null and true is given up.
struct AnalyticsState {
    bool initialized = false;
    std::string gameKey, secretKey;
    fs::path path;  // empty: the default
    std::FILE* file = nullptr;
    bool openFailed = false;
    int64_t count = 0;

    // Clearing openFailed as well lets the next event try to open a file again.
    void close() {
        if (file) std::fclose(file);
        file = nullptr;
        openFailed = false;
    }
};
AnalyticsState& state() {
    static AnalyticsState s;
    return s;
}

// Returns null when no file can be had; record() then skips the line and still traces the event.
std::FILE* output(AnalyticsState& s) {
    if (s.file || s.openFailed) return s.file;
    fs::path p = Analytics::Path();
    std::error_code ec;
    // The error code overload does not throw; a folder that could not be made shows up as the
    // fopen failure below.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    s.file = std::fopen(p.c_str(), "a");
    if (!s.file) {
        s.openFailed = true;
        Log::Errorf("cannot write analytics to {}: {}; events go to the trace only", p.string(),
                    std::error_code(errno, std::generic_category()).message());
    }
    return s.file;
}

// The float as its shortest decimal text reads (0.1f is written 0.1, not 0.100000001).
double shortest(float v) {
    // Infinities and NaN have no decimal digits to shorten; the JSON library writes them as null.
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[32];
    // Without a precision, to_chars gives the fewest digits that read back as the same float. It
    // adds no terminating zero, so r.ptr marks the end for from_chars.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

const char* statusName(ProgressionStatus st) {
    switch (st) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
        // Not reached from progression(), which refuses other values before it asks for the name.
        default:
            return "undefined";
    }
}

// Writes one accepted event: a line of the file and an `analytics` trace event.
void record(nlohmann::ordered_json fields) {
    AnalyticsState& s = state();
    // Counted before the write, so events that reach only the trace are included.
    ++s.count;
    nlohmann::json traced(fields);
    if (std::FILE* f = output(s)) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        // Rounds to whole microseconds: 12.3456789 becomes 12345679 and then 12.345679.
        line["t"] = std::round(Time::time() * 1e6) / 1e6;  // as the trace stamps it
        // This is -1 for an event recorded before the first frame.
        line["f"] = Time::frameCount();
        // ordered_json keeps insertion order, so t and f lead the line and the event's own fields
        // follow as they were built.
        for (auto& [k, v] : fields.items()) line[k] = v;
        std::string text = line.dump() + "\n";
        // fwrite may only fill the buffer, so a full disk can first show at fflush; both results
        // are checked.
        if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0) {
            Log::Errorf("cannot write analytics to {}: {}; events go to the trace only",
                        Analytics::Path().string(),
                        std::error_code(errno, std::generic_category()).message());
            // Not s.close(), which would clear openFailed: the next event would then reopen the
            // file and could log the same error again.
            std::fclose(f);
            s.file = nullptr;
            s.openFailed = true;
        }
    }
    Trace::Event("analytics", std::move(traced));
}

// A refused event: one log line and an `analytics` trace event, so tools see it too.
void refuse(const std::string& line) {
    Log::Error(line);
    Trace::Event("analytics", {{"event", "refused"}, {"reason", line}});
}

bool accepting(const char* what, const std::string& name) {
    // Checked before the name, so an event that fails both tests is refused once, as not
    // initialized.
    if (!state().initialized) {
        refuse(fmt::format("analytics {} \"{}\" refused: the analytics service is not initialized",
                           what, name));
        return false;
    }
    if (name.empty()) {
        refuse(fmt::format("analytics {} refused: empty name", what));
        return false;
    }
    return true;
}

void progression(ProgressionStatus status, std::vector<std::string> levels) {
    // front() needs at least one level; both callers pass one or two.
    if (!accepting("progression event", levels.front())) return;
    if (status != ProgressionStatus::Start && status != ProgressionStatus::Complete &&
        status != ProgressionStatus::Fail) {
        refuse(fmt::format("analytics progression event \"{}\" refused: undefined status {}",
                           levels.front(), static_cast<int>(status)));
        return;
    }
    nlohmann::ordered_json f;
    f["event"] = "progression";
    f["status"] = statusName(status);
    f["statusValue"] = static_cast<int>(status);
    f["levels"] = std::move(levels);
    record(std::move(f));
}
}  // namespace

// The game key is traced at the moment of Initialize, so keys set later do not appear in that
// event.
void Analytics::Configure(std::string gameKey, std::string secretKey) {
    AnalyticsState& s = state();
    s.gameKey = std::move(gameKey);
    s.secretKey = std::move(secretKey);
}

void Analytics::Initialize() {
    AnalyticsState& s = state();
    // A repeated call leaves no second initialize event in the trace.
    if (s.initialized) return;
    s.initialized = true;
    // The secret stays out of the trace.
    Trace::Event("analytics", {{"event", "initialize"}, {"gameKey", s.gameKey}});
}

bool Analytics::IsInitialized() {
    return state().initialized;
}

void Analytics::DesignEvent(const std::string& eventId) {
    if (!accepting("design event", eventId)) return;
    nlohmann::ordered_json f;
    f["event"] = "design";
    f["id"] = eventId;
    record(std::move(f));
}

void Analytics::DesignEvent(const std::string& eventId, float value) {
    if (!accepting("design event", eventId)) return;
    nlohmann::ordered_json f;
    f["event"] = "design";
    f["id"] = eventId;
    // The key is present only in this overload, so a value of 0 stays distinct from an event
    // without a number.
    f["value"] = shortest(value);
    record(std::move(f));
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    progression(status, {progression01});
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                 const std::string& progression02) {
    progression(status, {progression01, progression02});
}

int64_t Analytics::EventCount() {
    return state().count;
}

void Analytics::SetPath(const fs::path& file) {
    AnalyticsState& s = state();
    // Closing drops the old file and any earlier failure; the new one is opened by the next
    // accepted event.
    s.close();
    s.path = file;
}

fs::path Analytics::Path() {
    const AnalyticsState& s = state();
    return s.path.empty() ? DefaultPath() : s.path;
}

fs::path Analytics::DefaultPath() {
    return DataFolder::Default() / "analytics.jsonl";
}

void Analytics::Reset() {
    AnalyticsState& s = state();
    // Must come before the assignment, which would overwrite the only pointer to the open file.
    s.close();
    s = AnalyticsState{};
}

TALKISLE_TEST_RESET(Analytics, Services, Analytics::Reset);

}  // namespace engine
