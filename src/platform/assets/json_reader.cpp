/*
 * Checks the type of a JSON value before converting it, and writes the output only once the whole
 * value has passed. Mismatches all end in problem(), which throws or logs according to the mode
 * chosen at construction, so the same reads serve strict and lenient callers. In the logging mode
 * a false or null result tells the caller that its default still stands.
 */
#include "platform/assets/json_reader.h"

#include <fmt/format.h>

#include "platform/device/log.h"

namespace engine {

namespace {
template <class T, class Check>
bool readScalar(const JsonReader& r, const nlohmann::json& v, const std::string& path, T& out,
                Check ok, const char* what) {
    // The check must precede get<T>(), which throws the library's own exception on some mismatches
    // and silently converts others.
    if (!ok(v)) return r.expected(path, what, v);
    out = v.get<T>();
    return true;
}

template <int N, class V>
bool readVector(const JsonReader& r, const nlohmann::json& v, const std::string& path, V& out) {
    const std::string what = fmt::format("an array of {} numbers", N);
    if (!v.is_array() || v.size() != N) return r.expected(path, what, v);
    // Filled aside so that [1, 2, "x"] leaves `out` as it was and not half overwritten.
    V tmp{};
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) return r.expected(path, what, v);
        tmp[i] = v[i].get<float>();
    }
    out = tmp;
    return true;
}

template <class T, class Check>
bool readList(const JsonReader& r, const nlohmann::json& v, const std::string& path,
              std::vector<T>& out, Check ok, const char* what) {
    if (!v.is_array()) return r.expected(path, what, v);
    // One bad element rejects the whole list. An empty array is valid and replaces the default
    // with an empty list.
    std::vector<T> tmp;
    for (const auto& e : v) {
        if (!ok(e)) return r.expected(path, what, v);
        tmp.push_back(e.get<T>());
    }
    out = std::move(tmp);
    return true;
}
}  // namespace

JsonReader::JsonReader(std::string file, OnProblem onProblem, Raise raise)
    : file_(std::move(file)), onProblem_(onProblem), raise_(raise) {}

void JsonReader::fail(const std::string& path, const std::string& what) const {
    const std::string message = fmt::format("{}: {}: {}", file_, path, what);
    // The hook is expected to throw the caller's own exception type; if it is unset or returns,
    // the next line throws, so fail() never returns.
    if (raise_) raise_(message);
    throw JsonReadError(message);
}

// Returns false whenever it returns, which lets readers end with `return problem(...)`.
bool JsonReader::problem(const std::string& path, const std::string& what) const {
    if (onProblem_ == OnProblem::Fail) fail(path, what);
    Log::Error(fmt::format("{}: {}: {}", file_, path, what));
    return false;
}

bool JsonReader::expected(const std::string& path, const std::string& what,
                          const nlohmann::json& found) const {
    // The value is dumped as JSON, so a text keeps its quotes: a.json: speed: expected a number,
    // found "fast".
    return problem(path, fmt::format("expected {}, found {}", what, found.dump()));
}

// A non-object counts as having no members, while a member holding JSON null is found. The pointer
// refers into `obj`.
const nlohmann::json* JsonReader::find(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

const nlohmann::json* JsonReader::required(const nlohmann::json& obj, const char* key,
                                           const std::string& path) const {
    const nlohmann::json* v = find(obj, key);
    // Under OnProblem::Fail this throws, so only logging readers can get null back and need to
    // test for it.
    if (!v) problem(path, fmt::format("missing \"{}\"", key));
    return v;
}

const nlohmann::json* JsonReader::array(const nlohmann::json& v, const std::string& path,
                                        const char* what) const {
    if (v.is_array()) return &v;
    expected(path, what, v);
    return nullptr;
}

bool JsonReader::read(const nlohmann::json& v, const std::string& path, bool& out) const {
    return readScalar(
        *this, v, path, out, [](auto& j) { return j.is_boolean(); }, "true or false");
}
bool JsonReader::read(const nlohmann::json& v, const std::string& path, int& out) const {
    // Refuses 2.5 and also 2.0, since JSON stores both as floating point; get<int>() alone would
    // have truncated them.
    return readScalar(
        *this, v, path, out, [](auto& j) { return j.is_number_integer(); }, "an integer");
}
bool JsonReader::read(const nlohmann::json& v, const std::string& path, float& out) const {
    // Whole numbers are accepted too: 3 reads as 3.0.
    return readScalar(
        *this, v, path, out, [](auto& j) { return j.is_number(); }, "a number");
}
bool JsonReader::read(const nlohmann::json& v, const std::string& path, double& out) const {
    return readScalar(
        *this, v, path, out, [](auto& j) { return j.is_number(); }, "a number");
}
bool JsonReader::read(const nlohmann::json& v, const std::string& path, std::string& out) const {
    return readScalar(
        *this, v, path, out, [](auto& j) { return j.is_string(); }, "a text");
}
bool JsonReader::read(const nlohmann::json& v, const std::string& path, glm::vec2& out) const {
    return readVector<2>(*this, v, path, out);
}
bool JsonReader::read(const nlohmann::json& v, const std::string& path, glm::vec3& out) const {
    return readVector<3>(*this, v, path, out);
}
bool JsonReader::read(const nlohmann::json& v, const std::string& path, glm::vec4& out) const {
    return readVector<4>(*this, v, path, out);
}
bool JsonReader::read(const nlohmann::json& v, const std::string& path,
                      std::vector<std::string>& out) const {
    return readList(
        *this, v, path, out, [](auto& j) { return j.is_string(); }, "an array of texts");
}
bool JsonReader::read(const nlohmann::json& v, const std::string& path,
                      std::vector<float>& out) const {
    return readList(
        *this, v, path, out, [](auto& j) { return j.is_number(); }, "an array of numbers");
}

bool JsonReader::readName(const nlohmann::json& v, const std::string& path,
                          std::string& out) const {
    // Unlike read() for a text, this also treats "" as a problem.
    if (!v.is_string() || v.get<std::string>().empty())
        return expected(path, "a non-empty text", v);
    out = v.get<std::string>();
    return true;
}

// JsonIndex("states", 2) gives states[2], the place shown in messages.
std::string JsonIndex(const std::string& path, size_t index) {
    return fmt::format("{}[{}]", path, index);
}

std::string JsonMember(const std::string& path, const std::string& key) {
    // At the top level the key stands alone, without a leading dot; below it, "states[2]" and
    // "loop" give states[2].loop.
    return path.empty() ? key : path + "." + key;
}

}  // namespace engine
