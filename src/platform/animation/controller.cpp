/*
 * Turns a JSON definition into a controller in which state and trigger names have become indices,
 * and caches the result by key. Parse throws at the first problem; Load catches that error, logs
 * it and returns nothing, so only code calling Parse directly has to handle it. States are built
 * first because "next", "default" and the transitions look names up in the finished list. An index
 * is a position in its vector, so entries are only ever appended during parsing.
 */
#include "platform/animation/controller.h"

#include <fmt/format.h>

#include <map>

#include "platform/assets/asset_root.h"
#include "platform/assets/json_reader.h"
#include "platform/assets/template_store.h"
#include "platform/assets/text_resources.h"
#include "platform/device/log.h"

namespace engine {

namespace {
// Allocated once and never freed, so the map stays usable while other statics are destroyed at
// exit. A null value means that an earlier load of the key failed.
std::map<std::string, std::shared_ptr<const AnimationController>>& cache() {
    static auto* c = new std::map<std::string, std::shared_ptr<const AnimationController>>;
    return *c;
}

// Handed to JsonReader so that its failures arrive as the type Load catches; without it they would
// be thrown as JsonReadError.
[[noreturn]] void raise(const std::string& message) {
    throw AnimationControllerError(message);
}

// A definition that fails at its first problem, as AnimationControllerError.
class Reader : public JsonReader {
  public:
    explicit Reader(const std::string& file) : JsonReader(file, OnProblem::Fail, &raise) {}

    // The dereference relies on OnProblem::Fail: a missing member throws, so required() cannot
    // return null here. The result refers into `obj` and lives no longer than it does.
    const nlohmann::json& member(const nlohmann::json& obj, const char* key,
                                 const std::string& where) const {
        return *required(obj, key, where);
    }

    // Refuses an empty text, which leaves the empty string free to mean "no next state" in
    // ParseState.
    std::string text(const nlohmann::json& v, const std::string& where) const {
        std::string out;
        readName(v, where, out);
        return out;
    }

    // The member `key` of `obj` at `where`, or `fallback` when there is none.
    template <class T>
    T optional(const nlohmann::json& obj, const char* key, const std::string& where,
               T fallback) const {
        // `fallback` is this call's own copy and doubles as the output: a present value overwrites
        // it, a wrong type throws.
        if (const nlohmann::json* v = find(obj, key)) read(*v, JsonMember(where, key), fallback);
        return fallback;
    }
};

// "Positive_{0}" with count 7 names Positive_0 .. Positive_6.
std::string numbered(const std::string& pattern, int i) {
    std::string out = pattern;
    // Replaces the first {0} only; a pattern without one comes back unchanged.
    if (auto p = out.find("{0}"); p != std::string::npos) out.replace(p, 3, std::to_string(i));
    return out;
}
}  // namespace

// Exact, case-sensitive match; -1 when no state has the name.
int AnimationController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimationController::FindTrigger(const std::string& name) const {
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i] == name) return int(i);
    return -1;
}

namespace {
// One entry of "states": a state, or `count` numbered ones; their "next" names are kept in
// `nextNames`, one per state, to be looked up once every state is known.
void ParseState(const Reader& r, const nlohmann::json& s, const std::string& where,
                AnimationController& c, std::vector<std::string>& nextNames) {
    if (!s.is_object()) r.fail(where, "expected an object, found " + s.dump());
    AnimationState st;
    const std::string name = r.text(r.member(s, "name", where), where + ".name");
    st.duration = r.optional(s, "duration", where, 1.0f);
    // Written as a negated comparison so that NaN is refused as well.
    if (!(st.duration > 0.0f)) r.fail(where + ".duration", "must be more than 0");
    st.loop = r.optional(s, "loop", where, false);
    st.speed = r.optional(s, "speed", where, 0.0f);
    st.yawRate = r.optional(s, "yawRate", where, 0.0f);
    if (s.contains("pose")) st.pose = r.text(s["pose"], where + ".pose");
    const std::string next =
        s.contains("next") ? r.text(s["next"], where + ".next") : std::string();
    int count = 1;
    if (s.contains("count")) {
        if (!s["count"].is_number_integer() || s["count"].get<int>() < 1)
            r.fail(where + ".count",
                   "expected a whole number of at least 1, found " + s["count"].dump());
        count = s["count"].get<int>();
        // Required even for a count of 1. Without the placeholder, larger counts would give
        // several states one name.
        if (name.find("{0}") == std::string::npos)
            r.fail(where + ".name", "a numbered state needs {0} in its name");
    }
    // "Wave_{0}" with count 3 appends Wave_0, Wave_1 and Wave_2 with variants 0, 1 and 2, all
    // sharing the duration, pose and next name. Without "count" the name is taken literally, even
    // if it contains {0}.
    for (int k = 0; k < count; ++k) {
        AnimationState copy = st;
        copy.name = s.contains("count") ? numbered(name, k) : name;
        copy.variant = k;
        // Also catches a numbered name that collides with one written out elsewhere; FindState
        // would never reach the second of two equal names.
        if (c.FindState(copy.name) >= 0)
            r.fail(where + ".name", fmt::format("state \"{}\" is defined twice", copy.name));
        c.states.push_back(copy);
        // Must stay paired with the push above: ParseStates takes nextNames[i] as belonging to
        // states[i].
        nextNames.push_back(next);
    }
}

void ParseStates(const Reader& r, const nlohmann::json& def, AnimationController& c) {
    const nlohmann::json& states = r.member(def, "states", "controller");
    if (!states.is_array() || states.empty())
        r.fail("states", "expected a non-empty array of states");
    std::vector<std::string> nextNames;
    for (size_t i = 0; i < states.size(); ++i)
        ParseState(r, states[i], JsonIndex("states", i), c, nextNames);
    // A second pass lets a state name one defined after it. With Jump at 0 and Land at 1, Jump's
    // "Land" is only stored in the first pass and becomes next = 1 here. States without a name
    // keep -1.
    for (size_t i = 0; i < c.states.size(); ++i) {
        if (nextNames[i].empty()) continue;
        c.states[i].next = c.FindState(nextNames[i]);
        if (c.states[i].next < 0)
            r.fail(fmt::format("state \"{}\".next", c.states[i].name),
                   fmt::format("no state \"{}\"", nextNames[i]));
    }
}

void ParseTriggers(const Reader& r, const nlohmann::json& def, AnimationController& c) {
    if (!def.contains("triggers")) return;
    const nlohmann::json& t = def["triggers"];
    if (!t.is_array()) r.fail("triggers", "expected an array of names");
    for (size_t i = 0; i < t.size(); ++i) {
        std::string name = r.text(t[i], JsonIndex("triggers", i));
        // A repeated name is dropped silently, so each trigger has a single index.
        if (c.FindTrigger(name) < 0) c.triggers.push_back(name);
    }
}

AnimationTransition ParseTransition(const Reader& r, const nlohmann::json& t,
                                    const std::string& where, AnimationController& c) {
    if (!t.is_object()) r.fail(where, "expected an object, found " + t.dump());
    AnimationTransition tr;
    const std::string trigger = r.text(r.member(t, "trigger", where), where + ".trigger");
    tr.trigger = c.FindTrigger(trigger);
    if (tr.trigger < 0) {
        // Transitions may use undeclared triggers. The size before the push is the new entry's
        // index: with two triggers known, the third gets 2.
        tr.trigger = int(c.triggers.size());
        c.triggers.push_back(trigger);
    }
    const std::string to = r.text(r.member(t, "to", where), where + ".to");
    tr.to = c.FindState(to);
    if (tr.to < 0) r.fail(where + ".to", fmt::format("no state \"{}\"", to));
    // A missing "from" and an empty array both leave the list empty, which stands for any state.
    if (t.contains("from")) {
        const nlohmann::json& from = t["from"];
        if (!from.is_array()) r.fail(where + ".from", "expected an array of state names");
        for (size_t k = 0; k < from.size(); ++k) {
            const std::string fromWhere = JsonIndex(where + ".from", k);
            const std::string name = r.text(from[k], fromWhere);
            const int s = c.FindState(name);
            if (s < 0) r.fail(fromWhere, fmt::format("no state \"{}\"", name));
            tr.from.push_back(s);
        }
    }
    return tr;
}

void ParseTransitions(const Reader& r, const nlohmann::json& def, AnimationController& c) {
    if (!def.contains("transitions")) return;
    const nlohmann::json& list = def["transitions"];
    if (!list.is_array()) r.fail("transitions", "expected an array of transitions");
    // File order is kept because the animator takes the first transition that fits.
    for (size_t i = 0; i < list.size(); ++i)
        c.transitions.push_back(ParseTransition(r, list[i], JsonIndex("transitions", i), c));
}
}  // namespace

std::shared_ptr<const AnimationController> AnimationControllers::Parse(const nlohmann::json& def,
                                                                       const std::string& key,
                                                                       const std::string& file) {
    Reader r(file);
    auto c = std::make_shared<AnimationController>();
    c->key = key;
    c->file = file;
    if (!def.is_object()) r.fail("controller", "expected an object, found " + def.dump());
    ParseStates(r, def, *c);
    // A definition without "default" must therefore have a state called Idle.
    const std::string defaultName =
        def.contains("default") ? r.text(def["default"], "default") : "Idle";
    c->defaultState = c->FindState(defaultName);
    if (c->defaultState < 0) r.fail("default", fmt::format("no state \"{}\"", defaultName));
    // Runs before the transitions so that declared triggers get the lowest indices, in their
    // declared order.
    ParseTriggers(r, def, *c);
    ParseTransitions(r, def, *c);
    return c;
}

std::shared_ptr<const AnimationController> AnimationControllers::Load(const std::string& key) {
    auto& c = cache();
    // The hit may be null: a failed key returns nothing again without touching the file or
    // logging.
    if (auto it = c.find(key); it != c.end()) return it->second;
    std::shared_ptr<const AnimationController> result;
    const std::string path = AssetRoot::Resolve("animation/" + key + ".json").string();
    // Tests the key without its "animation/" prefix, so "../x" is refused although it would still
    // lie under the root. The path above is only joined text; no file is read before this check.
    if (!AssetRoot::StaysInside(key)) {
        Log::Error(
            fmt::format("animation controller \"{}\" leaves the data folder; not loaded", key));
    } else if (auto text = TextResources::ReadFile(path)) {
        std::string error;
        if (auto json = TemplateStore::ParseJson(*text, path, error)) {
            try {
                result = Parse(*json, key, path);
            } catch (const AnimationControllerError& e) {
                Log::Error(e.what());
            }
        } else {
            Log::Error(error);
        }
    }
    c[key] = result;  // a missing or broken definition is remembered too: reported once
    return result;
}

// Forgets failures too, so the next Load reads the file again. Controllers still held elsewhere
// survive through their shared_ptr.
void AnimationControllers::ClearCache() {
    cache().clear();
}

}  // namespace engine
