#include "platform/device/stored_settings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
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
#include "platform/device/log_excerpt.h"
#include "platform/device/test_reset.h"
#include "platform/device/trace.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/page.h"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
using Value = std::variant<int32_t, std::string>;

struct SettingsState {
    fs::path path;  // empty: the default
    bool loaded = false;
    bool dirty = false;
    // The file is there but could not be read: it is never replaced, whatever is played.
    bool locked = false;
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
                                LogExcerpt(key), kindOf(v));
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

// In the browser the folder lives in IndexedDB: a change there is copied out at once.
void persist() {
#ifdef __EMSCRIPTEN__
    page::PersistStorage();
#endif
}

void setAside(const fs::path& file, const std::string& problem) {
    fs::path aside = asideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    persist();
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

// The file a path names once every symbolic link on the way is followed (a link whose target
// is missing gives that target), so a save replaces the file and keeps the link.
fs::path followLinks(fs::path file) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(file, ec))) return file;
        fs::path target = fs::read_symlink(file, ec);
        if (ec) return file;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

// A settings file that is there but was not read is never replaced: the run plays from
// defaults and says so once.
void lockOut(SettingsState& s, const std::string& why) {
    s.locked = true;
    Log::Error(fmt::format("{}; playing from defaults, and progress will not be saved", why));
}

// Temporary files of saves whose run ended mid-way (killed, or the power cut): their run is
// gone, so nothing else will ever remove them.
void removeOrphanedTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        int pid = 0;
        const char* first = name.data() + prefix.size();
        auto [next, err] = std::from_chars(first, name.data() + name.size(), pid);
        if (err != std::errc() || *next != '-' || pid <= 0) continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

void load(SettingsState& s) {
    s.loaded = true;
    s.dirty = false;
    s.locked = false;
    s.values.clear();
    const fs::path file = StoredSettings::Path();
    if (auto refusal = StoredSettings::Refusal(file)) {
        lockOut(s, *refusal);
        return;
    }
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        // Missing, or a file where a folder on the way should be: nothing to read, and the
        // save says what is in its way.
        if (errno != ENOENT && errno != ENOTDIR)
            lockOut(s, fmt::format("cannot reach settings file {}: {}", file.string(),
                                   errnoText(errno)));
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        lockOut(s,
                fmt::format("cannot read settings file {}: {}", file.string(), errnoText(errno)));
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        lockOut(s, fmt::format("cannot read settings file {}", file.string()));
        return;
    }
    removeOrphanedTemporaries(followLinks(file));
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

// One pass over the values, so saving takes time in proportion to the file's size.
std::string serialise(const std::map<std::string, Value>& values) {
    if (values.empty()) return "{}\n";
    auto quoted = [](const std::string& text) {
        return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string out = "{\n";
    bool first = true;
    for (const auto& [k, v] : values) {
        out += first ? "  " : ",\n  ";
        first = false;
        out += quoted(k);
        out += ": ";
        if (const int32_t* i = std::get_if<int32_t>(&v))
            out += std::to_string(*i);
        else
            out += quoted(std::get<std::string>(v));
    }
    out += "\n}\n";
    return out;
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

// A temporary file beside `file`, made new for this save only (never opened through a link or
// over another's file), so two runs saving at once each write their own. -1 when it cannot be
// made, with errno set.
int createTemporary(const fs::path& file, fs::path& tmp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = file;
        tmp += fmt::format(".tmp-{}-{}", ::getpid(), counter++);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Replaces `file` with `data` so that a crash at any moment leaves the old or the new content.
// On failure returns false and describes the failed step in `error`.
bool replaceFile(const fs::path& link, const std::string& data, std::string& error) {
    const fs::path file = followLinks(link);
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = fmt::format("cannot create folder {}: {}", folder.string(), ec.message());
        return false;
    }
    fs::path tmp;
    int fd = createTemporary(file, tmp);
    if (fd < 0) {
        error = fmt::format("cannot create {}: {}", tmp.string(), errnoText(errno));
        return false;
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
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
    if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
    // A hand-edited file may hold a number as text ("5"): that is still the number.
    const std::string& text = std::get<std::string>(it->second);
    int32_t n = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
    return err == std::errc() && end == text.data() + text.size() && !text.empty() ? n : def;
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
    bool ok = !s.locked;
    if (s.dirty && !s.locked) {
        std::string error;
        ok = replaceFile(Path(), serialise(s.values), error);
        if (ok) {
            s.dirty = false;
            persist();
        } else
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
    s.locked = false;
    s.values.clear();
}

fs::path StoredSettings::Path() {
    const SettingsState& s = state();
    return s.path.empty() ? DefaultPath() : s.path;
}

std::optional<std::string> StoredSettings::Refusal(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                    : "not a regular file";
    return fmt::format("settings path {} is {}, not a settings file", file.string(), kind);
}

bool StoredSettings::Saves() {
    return !loaded().locked;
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

TALKISLE_TEST_RESET(StoredSettings, Services, StoredSettings::Reset);

}  // namespace engine
