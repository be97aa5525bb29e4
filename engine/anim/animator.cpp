/*
 * Runs a state machine over a shared, read-only controller and keeps the per-object part here:
 * parameter values, current state, time and rest pose. Calls that need the controller go through
 * ensureLoaded, which fetches it on first need and again when its name changes. The setters just
 * store values; Advance reads them through takeTransition, fires the events passed and ends in
 * applyPose. States are entered through enter, whose generation count lets fireEvents notice a
 * change made by an operation it called.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/anim/animation_library.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace engine {

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("poseTarget", &Animator::poseTarget)
        .op("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger))
        .op("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger))
        .op("Play", &Animator::Play);
}

namespace {
constexpr int kMaxPassesPerAdvance = 16;  // a tiny looping state under a long frame
}

int32_t Animator::StringToHash(std::string_view name) { return animatorHash(name); }

std::string Animator::who() const { return object().path(); }

// The outcome is remembered per controller name: a failed name is not tried again until the name
// changes. A successful load resets the parameters to their defaults and enters the default state.
bool Animator::ensureLoaded() {
    if (loadedName_ == controller && (ctrl_ || loadFailed_)) return ctrl_ != nullptr;
    loadedName_ = controller;
    // Failure is assumed first, so each early return below leaves it recorded.
    loadFailed_ = true;
    ctrl_.reset();
    state_ = -1;
    if (controller.empty()) {
        LogError("Animator: '" + who() + "' has no controller");
        return false;
    }
    auto* library = engine().service<AnimationLibrary>();
    if (!library) {
        LogError("Animator: the animation library is not installed");
        return false;
    }
    ctrl_ = library->find(controller);
    if (!ctrl_) return false;
    loadFailed_ = false;
    values_.assign(ctrl_->parameters.size(), {});
    for (size_t i = 0; i < values_.size(); ++i) values_[i].value = ctrl_->parameters[i].defaultValue;
    // Must be set before posed(), which reads it. It also remembers that a target was given, so
    // losing the target later stops the posing instead of moving this object.
    posesTarget_ = static_cast<bool>(poseTarget);
    SceneObject* target = posed();
    const Transform& t = target ? target->transform() : transform();
    restPosition_ = t.localPosition;
    restRotation_ = t.localRotation;
    restScale_ = t.localScale;
    enter(ctrl_->defaultState);
    return true;
}

// An empty name is skipped, so a controller can still be assigned after Awake without an error
// logged here.
void Animator::Awake() {
    if (!controller.empty()) ensureLoaded();
}

void Animator::Update() { Advance(engine().deltaTime()); }

// Shared by the setters and getters: gives the index into values_, or -1 when there is no
// controller, the id is unknown or the parameter is of the other kind. `wanted` serves both as the
// test and as the word in the message.
int Animator::parameter(int32_t id, const char* wanted, std::string_view nameForMessage) {
    if (!ensureLoaded()) return -1;
    const std::string label =
        nameForMessage.empty() ? "#" + std::to_string(id) : "'" + std::string(nameForMessage) + "'";
    const int i = ctrl_->parameterIndex(id);
    if (i < 0) {
        LogError("Animator: unknown parameter " + label + " on '" + who() + "'");
        return -1;
    }
    const bool isTrigger = ctrl_->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger;
    if (isTrigger != (std::string_view(wanted) == "trigger")) {
        LogError("Animator: parameter " + label + " on '" + who() + "' is not a " + wanted);
        return -1;
    }
    return i;
}

void Animator::SetTrigger(int32_t id) {
    if (int i = parameter(id, "trigger", {}); i >= 0) values_[static_cast<size_t>(i)].value = true;
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = parameter(StringToHash(name), "trigger", name); i >= 0) values_[static_cast<size_t>(i)].value = true;
}
void Animator::ResetTrigger(int32_t id) {
    if (int i = parameter(id, "trigger", {}); i >= 0) values_[static_cast<size_t>(i)].value = false;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = parameter(StringToHash(name), "trigger", name); i >= 0) values_[static_cast<size_t>(i)].value = false;
}
void Animator::SetBool(int32_t id, bool value) {
    if (int i = parameter(id, "bool", {}); i >= 0) values_[static_cast<size_t>(i)].value = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = parameter(StringToHash(name), "bool", name); i >= 0) values_[static_cast<size_t>(i)].value = value;
}
// A failed lookup reads as false.
bool Animator::GetBool(int32_t id) {
    const int i = parameter(id, "bool", {});
    return i >= 0 && values_[static_cast<size_t>(i)].value;
}
bool Animator::GetBool(std::string_view name) {
    const int i = parameter(StringToHash(name), "bool", name);
    return i >= 0 && values_[static_cast<size_t>(i)].value;
}

// Skips transitions and their conditions. The pose is written at once, but events at time 0 wait
// for the next Advance.
void Animator::Play(std::string_view stateName) {
    if (!ensureLoaded()) return;
    const int s = ctrl_->stateIndex(stateName);
    if (s < 0) {
        LogError("Animator: unknown state '" + std::string(stateName) + "' on '" + who() + "'");
        return;
    }
    enter(s);
    applyPose();
}

std::string Animator::currentStateName() {
    if (!ensureLoaded() || state_ < 0) return {};
    return ctrl_->states[static_cast<size_t>(state_)].name;
}

bool Animator::IsInState(std::string_view stateName) { return hasController() && currentStateName() == stateName; }

bool Animator::hasController() { return !controller.empty() && ensureLoaded(); }

// Entering the current state again counts as a change too: its time restarts and its events at
// time 0 are due again. The pose is left to the caller.
void Animator::enter(int state) {
    state_ = state;
    time_ = 0.0f;
    freshState_ = true;
    ++generation_;
}

// Takes at most one transition and tells whether it did. atEnd must match exactly, so end-of-state
// transitions are not considered at the start of an advance, nor the others at an end.
bool Animator::takeTransition(bool atEnd) {
    // Any-state transitions first, then those of the current state, each in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& tr : ctrl_->transitions) {
            if (pass == 0 ? tr.from != -1 : tr.from != state_) continue;
            if (tr.atEnd != atEnd) continue;
            bool isTrigger = false;
            if (tr.parameter >= 0) {
                const auto i = static_cast<size_t>(tr.parameter);
                isTrigger = ctrl_->parameters[i].type == AnimatorParameterType::Trigger;
                // A trigger must be set; a bool must equal boolValue, so a transition with
                // "value": false holds while the bool is false.
                if (isTrigger ? !values_[i].value : values_[i].value != tr.boolValue) continue;
            }
            // An any-state transition held by a bool would restart its target every frame.
            if (tr.from == -1 && tr.to == state_ && !isTrigger) continue;
            if (isTrigger) values_[static_cast<size_t>(tr.parameter)].value = false;
            enter(tr.to);
            return true;
        }
    }
    return false;
}

// Covers times after `from` up to and including `to`, so an event on a frame boundary fires once:
// with steps 0.3 to 0.4 and 0.4 to 0.5, an event at 0.4 belongs to the first. inclusiveStart adds
// `from` itself, for a state just entered or a new pass. False tells the caller to stop advancing.
bool Animator::fireEvents(float from, float to, bool inclusiveStart) {
    const AnimatorState& st = ctrl_->states[static_cast<size_t>(state_)];
    // Comparing generations rather than state indices also catches an operation that restarts the
    // same state.
    const uint64_t generation = generation_;
    for (const AnimationEvent& e : st.events) {
        if (e.time > to) break;
        if (inclusiveStart ? e.time < from : e.time <= from) continue;
        // Copy: an operation may add components to the object.
        const auto components = object().components();
        bool received = false;
        for (const auto& c : components) {
            // A component removed by an earlier operation may still be in the copy.
            if (c->removed() || !c->typeInfo() || !c->typeInfo()->operation(e.operation)) continue;
            received = true;
            c->CallOperation(e.operation, e.argument);
        }
        if (!received)
            LogError("Animator: no component on '" + who() + "' has the operation '" + e.operation +
                     "' (event of state '" + st.name + "')");
        // The operation may have changed the state or switched this animator off.
        if (generation != generation_ || !isActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (!ensureLoaded()) return;
    if (state_ < 0) enter(ctrl_->defaultState);
    // Comes before `st` is bound, because it may change state_.
    takeTransition(false);
    const AnimatorState& st = ctrl_->states[static_cast<size_t>(state_)];
    float prev = time_;
    float next = time_ + std::max(seconds, 0.0f);
    bool inclusive = freshState_;
    // Cleared before any event fires: an operation that enters a state sets it again, and clearing
    // it afterwards would lose that state's events at time 0.
    freshState_ = false;
    if (st.loop) {
        int passes = 0;
        // With length 1.0, time 0.9 and a step of 0.3, next is 1.2: events up to 1.0 fire here,
        // next becomes 0.2, and the call after the loop fires those from 0 to 0.2.
        while (next >= st.length && passes < kMaxPassesPerAdvance) {
            if (!fireEvents(prev, st.length, inclusive)) return;
            next -= st.length;
            prev = 0.0f;
            inclusive = true;
            ++passes;
            time_ = 0.0f;
            // The rest of the step is dropped, and the new state starts at time 0.
            if (takeTransition(true)) {
                applyPose();
                return;
            }
        }
        // Past the pass limit, whole passes are skipped without events: with length 0.25 and next
        // at 5.1, 16 passes leave 1.1, which becomes 0.1.
        if (next >= st.length) next = std::fmod(next, st.length);
        if (!fireEvents(prev, next, inclusive)) return;
        time_ = next;
    } else {
        // Once the end is reached, later advances cover an empty interval, so no event repeats,
        // yet end transitions are tried each time; one that also needs a bool can be taken later.
        next = std::min(next, st.length);
        if (!fireEvents(prev, next, inclusive)) return;
        time_ = next;
        if (time_ >= st.length) takeTransition(true);
    }
    applyPose();
}

SceneObject* Animator::posed() { return posesTarget_ ? poseTarget.get() : &object(); }

// Works from the stored rest pose, not the current transform, so offsets do not add up over
// frames. A channel keyed in some state is written in every state, and a state without keys for it
// returns it to rest through the fallback. Channels that no state keys are left to other code.
void Animator::applyPose() {
    if (!ctrl_ || state_ < 0) return;
    SceneObject* target = posed();
    if (!target) return;
    const AnimatorState& st = ctrl_->states[static_cast<size_t>(state_)];
    Transform& t = target->transform();
    if (ctrl_->animatesPosition) t.localPosition = restPosition_ + st.position.sample(time_, glm::vec3(0.0f));
    if (ctrl_->animatesRotation)
        t.localRotation = restRotation_ * Transform::fromEuler(st.rotation.sample(time_, glm::vec3(0.0f)));
    if (ctrl_->animatesScale) t.localScale = restScale_ * st.scale.sample(time_, glm::vec3(1.0f));
}

}  // namespace engine
