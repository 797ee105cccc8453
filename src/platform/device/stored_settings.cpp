#include "platform/device/stored_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>
#include <variant>

#include "platform/assets/template_store.h"
#include "platform/device/data_folder.h"
#include "platform/device/log.h"
#include "platform/device/trace.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
using Value = std::variant<int32_t, std::string>;

struct SettingsState {
    fs::path path;  // empty: the default
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;
};
SettingsState& state() {
    static SettingsState s;
    return s;
}

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

const char* kindOf(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_float:
            return "a fractional number";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an integer out of range";
    }
}

// Reads the values of a parsed file; the first bad value is the error.
std::optional<std::map<std::string, Value>> readValues(const nlohmann::json& j,
                                                       const std::string& file,
                                                       std::string& error) {
    if (!j.is_object()) {
        error = fmt::format("{}: line 1, column 1: expected an object of keys and values", file);
        return std::nullopt;
    }
    std::map<std::string, Value> out;
    for (const auto& [key, v] : j.items()) {
        if (v.is_string()) {
            out[key] = v.get<std::string>();
        } else if (v.is_number_integer() && !v.is_number_unsigned() &&
                   v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   v.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            out[key] = static_cast<int32_t>(v.get<int64_t>());
        } else if (v.is_number_unsigned() &&
                   v.get<uint64_t>() <= std::numeric_limits<int32_t>::max()) {
            out[key] = static_cast<int32_t>(v.get<uint64_t>());
        } else {
            error = fmt::format("{}: key \"{}\": expected an integer or a text, found {}", file,
                                key, kindOf(v));
            return std::nullopt;
        }
    }
    return out;
}

fs::path asideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    fs::path base = file;
    base += std::string(".corrupt-") + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n) {
        candidate = base;
        // Two appends: g++ 12 at -O3 reports a false overlap for "-" + std::to_string(n).
        candidate += "-";
        candidate += std::to_string(n);
    }
    return candidate;
}

void setAside(const fs::path& file, const std::string& problem) {
    fs::path aside = asideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        Log::Error(
            fmt::format("settings file unusable ({}); could not keep it aside as {}: {}; "
                        "starting from defaults",
                        problem, aside.string(), ec.message()));
    else
        Log::Error(
            fmt::format("settings file unusable ({}); kept aside as {}; starting from defaults",
                        problem, aside.string()));
}

void load(SettingsState& s) {
    s.loaded = true;
    s.dirty = false;
    s.values.clear();
    fs::path file = StoredSettings::Path();
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    if (!fs::is_regular_file(file, ec)) {
        Log::Error(
            fmt::format("settings path {} is not a file; starting from defaults", file.string()));
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("cannot read settings file {}: {}; starting from defaults",
                               file.string(), errnoText(errno)));
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto json = TemplateStore::ParseJson(text.str(), file.string(), error);
    if (!json) {
        setAside(file, error);
        return;
    }
    auto values = readValues(*json, file.string(), error);
    if (!values) {
        setAside(file, error);
        return;
    }
    s.values = std::move(*values);
}

SettingsState& loaded() {
    SettingsState& s = state();
    if (!s.loaded) load(s);
    return s;
}

std::string serialise(const std::map<std::string, Value>& values) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values) {
        if (const int32_t* i = std::get_if<int32_t>(&v))
            j[k] = *i;
        else
            j[k] = std::get<std::string>(v);
    }
    return j.dump(2) + "\n";
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces `file` with `data` so that a crash at any moment leaves the old or the new content.
// On failure returns false and describes the failed step in `error`.
bool replaceFile(const fs::path& file, const std::string& data, std::string& error) {
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = fmt::format("cannot create folder {}: {}", folder.string(), ec.message());
        return false;
    }
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot create {}: {}", tmp.string(), errnoText(errno));
        return false;
    }
    auto fail = [&](const char* step) {
        error = fmt::format("{} {}: {}", step, tmp.string(), errnoText(errno));
        ::unlink(tmp.c_str());
        return false;
    };
    if (!writeAll(fd, data)) {
        int err = errno;
        ::close(fd);
        errno = err;
        return fail("cannot write");
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        errno = err;
        return fail("cannot sync");
    }
    if (::close(fd) != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), file.c_str()) != 0)
        return fail("cannot rename over the settings file");
    // Makes the rename itself durable. Some file systems cannot sync folders; the file is in
    // place all the same.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        int rc = ::fsync(dir);
        int err = errno;
        ::close(dir);
        if (rc != 0 && err != EINVAL && err != ENOTSUP) {
            error = fmt::format("cannot sync folder {}: {}", folder.string(), errnoText(err));
            return false;
        }
    }
    return true;
}

void traceWrite(const std::string& key, nlohmann::json value) {
    Trace::Event("settings", {{"key", key}, {"value", std::move(value)}});
}
}  // namespace

int32_t StoredSettings::GetInt(const std::string& key, int32_t def) {
    SettingsState& s = loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

std::string StoredSettings::GetString(const std::string& key, const std::string& def) {
    SettingsState& s = loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

namespace {
// Stores a value of either kind; only a real change makes the next flush write.
template <class T>
void Store(const std::string& key, const T& value) {
    SettingsState& s = loaded();
    auto [it, added] = s.values.try_emplace(key, value);
    if (added || it->second != Value(value)) {
        it->second = value;
        s.dirty = true;
    }
    traceWrite(key, value);
}
}  // namespace

void StoredSettings::SetInt(const std::string& key, int32_t value) {
    Store(key, value);
}

void StoredSettings::SetString(const std::string& key, const std::string& value) {
    Store(key, value);
}

bool StoredSettings::HasKey(const std::string& key) {
    return loaded().values.count(key) > 0;
}

void StoredSettings::DeleteKey(const std::string& key) {
    SettingsState& s = loaded();
    if (s.values.erase(key) > 0) s.dirty = true;
    traceWrite(key, nullptr);
}

void StoredSettings::DeleteAll() {
    SettingsState& s = loaded();
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
    Trace::Event("settings", {{"all", true}, {"value", nullptr}});
}

bool StoredSettings::Flush() {
    SettingsState& s = loaded();
    bool ok = true;
    if (s.dirty) {
        std::string error;
        ok = replaceFile(Path(), serialise(s.values), error);
        if (ok)
            s.dirty = false;
        else
            Log::Error(fmt::format("cannot save settings to {}: {}; values kept in memory",
                                   Path().string(), error));
    }
    Trace::Event("flush", {{"ok", ok}});
    return ok;
}

void StoredSettings::SetPath(const fs::path& file) {
    SettingsState& s = state();
    s.path = file;
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

fs::path StoredSettings::Path() {
    const SettingsState& s = state();
    return s.path.empty() ? DefaultPath() : s.path;
}

fs::path StoredSettings::DefaultPath() {
    return DataFolder::Default() / "prefs.json";
}

bool StoredSettings::Dirty() {
    return state().dirty;
}

void StoredSettings::Reset() {
    SetPath({});
}

}  // namespace engine
