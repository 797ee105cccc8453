// Reading values out of a parsed JSON file, with one way of saying what is wrong:
//
//   "<file>: <JSON path>: expected <what>, found <value>"
//   "<file>: <JSON path>: missing \"<key>\""
//
// A reader either fails (throws, by default JsonReadError) or logs the problem and leaves the
// target with its default; the file decides which: a definition that cannot work without every
// part fails, settings that have a sensible default log and go on.
//
//   JsonReader r(file, JsonReader::OnProblem::LogAndKeepDefault);
//   r.read(*r.find(root, "ads", "ads"), "ads.banner_aOS", s.banner);   // logs a wrong type
//
//   JsonReader r(file, JsonReader::OnProblem::Fail);
//   const auto& states = r.required(def, "states", "controller");      // throws when missing
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class JsonReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JsonReader {
  public:
    enum class OnProblem { Fail, LogAndKeepDefault };
    // What a failing reader throws; it is handed the whole one-line message.
    using Raise = void (*)(const std::string& message);

    JsonReader(std::string file, OnProblem onProblem, Raise raise = nullptr);

    const std::string& file() const { return file_; }

    // Throws the problem at `path`, whichever way the reader handles problems: for a part the
    // file cannot do without.
    [[noreturn]] void fail(const std::string& path, const std::string& what) const;
    // Reports a problem at `path`: throws when failing, else logs it. Returns false.
    bool problem(const std::string& path, const std::string& what) const;
    // Reports "expected <what>, found <value>" at `path`. Returns false.
    bool expected(const std::string& path, const std::string& what,
                  const nlohmann::json& found) const;

    // The member `key` of `obj`, or nothing when `obj` is no object or has no such member.
    static const nlohmann::json* find(const nlohmann::json& obj, const char* key);
    // The member `key` of the object `obj` at `path`; reports "missing" when there is none (a
    // logging reader then hands back null).
    const nlohmann::json* required(const nlohmann::json& obj, const char* key,
                                   const std::string& path) const;
    // `v` when it is an array, else reports "expected <what>" and gives nothing.
    const nlohmann::json* array(const nlohmann::json& v, const std::string& path,
                                const char* what = "an array") const;

    // Each read sets `out` from `v` when `v` has the right type and returns true; otherwise it
    // reports "expected ..., found ..." at `path`, leaves `out` as it was and returns false.
    bool read(const nlohmann::json& v, const std::string& path, bool& out) const;
    bool read(const nlohmann::json& v, const std::string& path, int& out) const;
    bool read(const nlohmann::json& v, const std::string& path, float& out) const;
    bool read(const nlohmann::json& v, const std::string& path, double& out) const;
    bool read(const nlohmann::json& v, const std::string& path, std::string& out) const;
    bool read(const nlohmann::json& v, const std::string& path, glm::vec2& out) const;
    bool read(const nlohmann::json& v, const std::string& path, glm::vec3& out) const;
    bool read(const nlohmann::json& v, const std::string& path, glm::vec4& out) const;
    bool read(const nlohmann::json& v, const std::string& path,
              std::vector<std::string>& out) const;
    bool read(const nlohmann::json& v, const std::string& path, std::vector<float>& out) const;
    // A text that must not be empty.
    bool readName(const nlohmann::json& v, const std::string& path, std::string& out) const;

  private:
    std::string file_;
    OnProblem onProblem_;
    Raise raise_;
};

// "states[2]", "maps[0].actions[1]": the path of an element or a member below `path`.
std::string JsonIndex(const std::string& path, size_t index);
std::string JsonMember(const std::string& path, const std::string& key);

}  // namespace engine
