/*
 * Turns controller JSON into tables linked by index, and provides the lookups and key sampling
 * used during play. parse reads parameters, then states, then transitions, because a transition is
 * resolved against both earlier lists. A problem found by its checks ends it with null and a
 * message, so the caller gets no half-filled controller. Keys and events are sorted on the way in,
 * which sample and the animator's event loop rely on.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

using json = nlohmann::json;

int32_t animatorHash(std::string_view name) {
    // Unsigned, so the multiplication wraps modulo 2^32, where signed overflow would be undefined.
    // The returned id can be negative.
    uint32_t h = 2166136261u;
    // unsigned char keeps bytes above 127 from being sign-extended before the xor.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

glm::vec3 PoseChannel::sample(float time, const glm::vec3& fallback) const {
    if (keys.empty()) return fallback;
    if (time <= keys.front().first) return keys.front().second;
    if (time >= keys.back().first) return keys.back().second;
    // The tests above leave a time strictly between the first and last keys, so the result is
    // neither begin nor end and the key before it exists. Where two inner keys share a time, the
    // later one in the file applies from that time on.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.first; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    const float span = b.first - a.first;
    const float f = span > 0.0f ? (time - a.first) / span : 1.0f;
    return a.second + (b.second - a.second) * f;
}

int AnimatorController::stateIndex(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(int32_t hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

namespace {

// On false, `out` may be partly written, so the caller must drop it.
bool readVec3(const json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::parse(const json& doc, std::string name, std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    auto fail = [&](std::string why) {
        error = std::move(why);
        return std::shared_ptr<AnimatorController>();
    };
    // Comes first because value() throws when called on anything but an object.
    if (!doc.is_object()) return fail("expected an object");

    const json params = doc.value("parameters", json::array());
    if (!params.is_array()) return fail("'parameters' must be an array");
    for (size_t i = 0; i < params.size(); ++i) {
        const json& p = params[i];
        const std::string at = "parameters[" + std::to_string(i) + "]";
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) return fail(at + ": needs a name");
        AnimatorParameter param;
        param.name = p["name"].get<std::string>();
        param.hash = animatorHash(param.name);
        const std::string type = p.value("type", std::string("bool"));
        if (type == "bool")
            param.type = AnimatorParameterType::Bool;
        else if (type == "trigger")
            param.type = AnimatorParameterType::Trigger;
        else
            return fail(at + ": unknown type '" + type + "' (bool or trigger)");
        // A default that is not a boolean is ignored and leaves false. A trigger with default true
        // starts out set.
        if (p.contains("default") && p["default"].is_boolean()) param.defaultValue = p["default"].get<bool>();
        c->parameters.push_back(std::move(param));
    }

    const json states = doc.value("states", json::array());
    if (!states.is_array() || states.empty()) return fail("needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const json& s = states[i];
        const std::string at = "states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail(at + ": needs a name");
        AnimatorState st;
        st.name = s["name"].get<std::string>();
        // Transitions and Play find states by name and take the first match, so a second state of
        // the same name could not be reached.
        if (c->stateIndex(st.name) >= 0) return fail(at + ": duplicate state '" + st.name + "'");
        st.length = s.value("length", 1.0f);
        // Advance subtracts the length once per pass and uses it as the fmod divisor, so zero
        // would make no progress. The negated test also turns away NaN.
        if (!(st.length > 0.0f)) return fail(at + ": length must be positive");
        st.loop = s.value("loop", false);
        const json pose = s.value("pose", json::array());
        for (size_t k = 0; k < pose.size(); ++k) {
            const json& key = pose[k];
            const std::string kat = at + ".pose[" + std::to_string(k) + "]";
            if (!key.is_object() || !key.contains("time") || !key["time"].is_number())
                return fail(kat + ": needs a time");
            const float t = key["time"].get<float>();
            struct Ch {
                const char* field;
                PoseChannel* channel;
            };
            // A key feeds just the channels it names, so each channel has its own key times: a key
            // with only a position does not pin rotation or scale at that moment.
            for (Ch ch : {Ch{"position", &st.position}, Ch{"rotation", &st.rotation}, Ch{"scale", &st.scale}}) {
                if (!key.contains(ch.field)) continue;
                glm::vec3 v;
                if (!readVec3(key[ch.field], v)) return fail(kat + "." + ch.field + ": expected 3 numbers");
                ch.channel->keys.emplace_back(t, v);
            }
        }
        // The file may list keys in any order. The stable sort keeps file order between equal
        // times.
        for (PoseChannel* ch : {&st.position, &st.rotation, &st.scale})
            std::stable_sort(ch->keys.begin(), ch->keys.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        // Gathered over all states, so applyPose knows which channels it must bring back to rest
        // in states that do not key them.
        c->animatesPosition |= !st.position.empty();
        c->animatesRotation |= !st.rotation.empty();
        c->animatesScale |= !st.scale.empty();
        const json events = s.value("events", json::array());
        for (size_t k = 0; k < events.size(); ++k) {
            const json& e = events[k];
            const std::string eat = at + ".events[" + std::to_string(k) + "]";
            if (!e.is_object() || !e.contains("operation") || !e["operation"].is_string())
                return fail(eat + ": needs an operation");
            AnimationEvent ev;
            // Keeps the event within one pass: in a state of length 1.0, an event at 1.4 fires at
            // 1.0 instead of being out of reach.
            ev.time = std::clamp(e.value("time", 0.0f), 0.0f, st.length);
            ev.operation = e["operation"].get<std::string>();
            ev.argument = e.value("argument", std::string());
            st.events.push_back(std::move(ev));
        }
        // fireEvents stops at the first event past its interval, so they must be in time order.
        std::stable_sort(st.events.begin(), st.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        c->states.push_back(std::move(st));
    }

    // Resolved after the states are read. Without the key, index 0 stands, which exists because an
    // empty state list was refused.
    if (doc.contains("defaultState")) {
        const json& d = doc["defaultState"];
        c->defaultState = d.is_string() ? c->stateIndex(d.get<std::string>()) : -1;
        if (c->defaultState < 0) return fail("defaultState names no state");
    }

    const json transitions = doc.value("transitions", json::array());
    for (size_t i = 0; i < transitions.size(); ++i) {
        const json& t = transitions[i];
        const std::string at = "transitions[" + std::to_string(i) + "]";
        if (!t.is_object()) return fail(at + ": expected an object");
        AnimatorTransition tr;
        const std::string from = t.value("from", std::string("*"));
        tr.from = from == "*" ? -1 : c->stateIndex(from);
        // -1 means both any state and not found, so the text is checked again to tell them apart.
        if (from != "*" && tr.from < 0) return fail(at + ": unknown state '" + from + "'");
        const std::string to = t.value("to", std::string());
        tr.to = c->stateIndex(to);
        if (tr.to < 0) return fail(at + ": unknown state '" + to + "'");
        tr.atEnd = t.value("atEnd", false);
        // When both keys are present, each must name a parameter of its kind, and the bool, read
        // last, is the condition kept.
        for (const char* kind : {"trigger", "bool"}) {
            if (!t.contains(kind)) continue;
            const std::string pname = t[kind].is_string() ? t[kind].get<std::string>() : std::string();
            tr.parameter = c->parameterIndex(animatorHash(pname));
            if (tr.parameter < 0) return fail(at + ": unknown parameter '" + pname + "'");
            const bool wantTrigger = std::string_view(kind) == "trigger";
            if ((c->parameters[static_cast<size_t>(tr.parameter)].type == AnimatorParameterType::Trigger) !=
                wantTrigger)
                return fail(at + ": parameter '" + pname + "' is not a " + kind);
            tr.boolValue = t.value("value", true);
        }
        // With neither a condition nor atEnd, the transition would hold on every advance.
        if (tr.parameter < 0 && !tr.atEnd) return fail(at + ": needs a trigger, a bool or atEnd");
        c->transitions.push_back(tr);
    }
    return c;
}

}  // namespace engine
