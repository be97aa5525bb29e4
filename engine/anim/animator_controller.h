#pragma once
// An animation controller: parameters, states and the transitions between them, read from
// assets/animation/<name>.json. The format:
//
//   { "parameters": [ {"name": "walk", "type": "bool", "default": false},
//                     {"name": "attack", "type": "trigger"} ],
//     "defaultState": "Idle",                       (optional: else the first state)
//     "states": [ { "name": "Idle", "length": 1.0, "loop": true,
//                   "pose": [ {"time": 0,   "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//                             {"time": 0.5, "position": [0, 0.1, 0]} ],
//                   "events": [ {"time": 0.4, "operation": "Attack", "argument": ""} ] } ],
//     "transitions": [ {"from": "Idle", "to": "Walk", "bool": "walk", "value": true},
//                      {"from": "*", "to": "Hit", "trigger": "hit"},
//                      {"from": "Attack", "to": "Idle", "atEnd": true} ] }
//
// Pose keys are offsets from the object's rest pose: position added, rotation (Euler degrees)
// applied after the rest rotation, scale multiplied; each channel is interpolated linearly between
// the keys that set it. "from": "*" is any state.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimationEvent {
    float time = 0.0f;  // seconds into the state
    std::string operation;
    std::string argument;
};

// Keys of one pose channel, sorted by time.
struct PoseChannel {
    std::vector<std::pair<float, glm::vec3>> keys;
    [[nodiscard]] bool empty() const { return keys.empty(); }
    [[nodiscard]] glm::vec3 sample(float time, const glm::vec3& fallback) const;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of one pass
    bool loop = false;
    PoseChannel position, rotation, scale;
    std::vector<AnimationEvent> events;  // sorted by time
};

struct AnimatorTransition {
    int from = -1;  // state index, -1: any state
    int to = 0;
    int parameter = -1;  // index into parameters, -1: no condition
    bool boolValue = true;
    bool atEnd = false;  // when a non-looping state reaches its end (or a looping one ends a pass)
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    bool animatesPosition = false, animatesRotation = false, animatesScale = false;

    [[nodiscard]] int stateIndex(std::string_view name) const;
    [[nodiscard]] int parameterIndex(int32_t hash) const;

    // Parses a controller document; nullptr with `error` naming the problem.
    [[nodiscard]] static std::shared_ptr<AnimatorController> parse(const nlohmann::json& doc, std::string name,
                                                                   std::string& error);
};

// The stable 32-bit id of a parameter or state name (FNV-1a).
[[nodiscard]] int32_t animatorHash(std::string_view name);

}  // namespace engine
