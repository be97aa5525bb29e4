#pragma once
// Animator: plays an animation controller (AnimationLibrary) on its object. It advances in its own
// Update, by the frame's game time (time scale 0 freezes it); a disabled Animator does not
// advance, writes no pose and fires no events. Each advance: take the first transition whose
// condition holds (any-state ones first, then the current state's, in file order; a trigger stays
// set until a transition consumes it), move the state's time, fire the events passed (once per
// pass; each calls the named operation on every component of the object that has it), follow an
// end-of-state transition, then write the pose. Unknown parameters and states are logged errors
// ("Animator: ...") and change nothing.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

struct AnimatorController;

class Animator : public Component {
public:
    static void describe(TypeBuilder<Animator>& t);

    std::string controller;  // name under assets/animation/, without ".json"
    // The object the states' poses are written to, when it is not this one (a rig whose controller
    // moves a child, such as the hands in front of a camera). Its rest pose is taken at load.
    Ref<SceneObject> poseTarget;

    [[nodiscard]] static int32_t StringToHash(std::string_view name);

    void SetTrigger(int32_t id);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int32_t id);
    void ResetTrigger(std::string_view name);
    void SetBool(int32_t id, bool value);
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(int32_t id);
    [[nodiscard]] bool GetBool(std::string_view name);
    // Jumps to the start of a state.
    void Play(std::string_view stateName);

    // Empty before a controller is loaded.
    [[nodiscard]] std::string currentStateName();
    [[nodiscard]] float currentStateTime() const { return time_; }
    [[nodiscard]] bool IsInState(std::string_view stateName);
    [[nodiscard]] bool hasController();

    // Advances by `seconds` now (what Update does with the frame's game time).
    void Advance(float seconds);

    void Awake() override;
    void Update() override;

private:
    struct Value {
        bool value = false;
    };
    bool ensureLoaded();
    int parameter(int32_t id, const char* wanted, std::string_view nameForMessage);
    void enter(int state);
    bool takeTransition(bool atEnd);
    bool fireEvents(float from, float to, bool inclusiveStart);
    void applyPose();
    // The object posed: poseTarget when one was given (nullptr once it is gone), else this one.
    [[nodiscard]] SceneObject* posed();
    [[nodiscard]] std::string who() const;

    std::shared_ptr<const AnimatorController> ctrl_;
    std::string loadedName_;
    bool loadFailed_ = false;
    std::vector<Value> values_;
    int state_ = -1;
    float time_ = 0.0f;
    bool freshState_ = true;   // events at time 0 still due
    uint64_t generation_ = 0;  // bumped on every state change, so events can tell
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale_{1.0f};
    bool posesTarget_ = false;
};

}  // namespace engine
