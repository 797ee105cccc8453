// Animation controller definitions: the named states an animator can be in and the triggers
// that move it between them. A definition is data, written once under assets/animation/ and
// referenced by key from templates ("controller": "Character"), or written inline in a
// template. docs/templates.md describes the format.
//
//   { "default": "Idle",
//     "states": [ { "name": "Idle", "duration": 2, "loop": true, "pose": "idle" },
//                 { "name": "Run", "duration": 0.6, "loop": true, "speed": 3.5, "pose": "run" },
//                 { "name": "Left Turn", "duration": 1, "loop": true, "yawRate": -240 },
//                 { "name": "Positive_{0}", "count": 7, "duration": 1.2, "pose": "hop" } ],
//     "transitions": [ { "trigger": "Turned", "from": ["Left Turn", "Right Turn"], "to": "Idle" } ]
//     }
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct AnimationState {
    std::string name;
    float duration = 1.0f;  // seconds, > 0
    bool loop = false;      // a state that does not loop goes to `next` when it ends
    float speed = 0.0f;     // root motion: units per second along the facing
    float yawRate = 0.0f;   // root motion: degrees per second about world up, > 0 turns right
    std::string pose;       // hint for the renderer's procedural pose ("run", "hop", ...)
    int variant = 0;        // index within a numbered family ("Positive_3" -> 3)
    int next = -1;          // state entered when a one-shot ends; the default state if unset
};

struct AnimationTransition {
    int trigger = -1;       // index into triggers
    std::vector<int> from;  // states it leaves; empty: any state
    int to = -1;
};

struct AnimationController {
    std::string key;   // "Character", or the template's file for an inline definition
    std::string file;  // for messages
    std::vector<AnimationState> states;
    std::vector<std::string> triggers;
    std::vector<AnimationTransition> transitions;
    int defaultState = 0;

    int FindState(const std::string& name) const;
    int FindTrigger(const std::string& name) const;
};

class AnimationControllerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AnimationControllers {
  public:
    // The definition at assets/animation/<key>.json, cached; nothing when the file is missing
    // or malformed (reported once as one log line naming the file and the place).
    static std::shared_ptr<const AnimationController> Load(const std::string& key);
    // Builds a definition; throws AnimationControllerError "<file>: <place>: <problem>".
    static std::shared_ptr<const AnimationController> Parse(const nlohmann::json& def,
                                                            const std::string& key,
                                                            const std::string& file);
    static void ClearCache();
};

}  // namespace engine
