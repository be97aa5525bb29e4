/*
 * Drives an Animator through a small controller written in this file and checks its states, poses,
 * events and error messages. The fixture builds an engine that knows a test component, installs
 * the controller under the name "wizard" and puts both components on one object. Each test then
 * sets parameters, advances the engine in fixed steps and reads the result from the animator, the
 * receiver's counters or the captured log. Parameters take effect only in a later step, so the
 * number and length of the steps are part of what is tested.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation_library.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"

namespace engine {
namespace {

// Receives the animation events of its object.
struct EventReceiver : Component {
    int hits = 0;
    std::string lastArgument;
    void Hit(std::string arg) {
        ++hits;
        lastArgument = std::move(arg);
    }
    // Switches the animator off from within one of its own events, so while a step is still
    // running.
    void StopAnimator() { GetComponent<Animator>()->setEnabled(false); }
};

// Each state serves a case below. Idle has a pose and an event halfway, Walk has no way to Attack,
// Attack names an operation that is not registered, and Hurt can be entered from any state but has
// no transition out of its own.
constexpr const char* kController = R"({
  "parameters": [ {"name": "walk", "type": "bool"}, {"name": "attack", "type": "trigger"},
                  {"name": "hit", "type": "trigger"} ],
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true,
     "pose": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 1, 0]}],
     "events": [{"time": 0.5, "operation": "Hit", "argument": "idle"}]},
    {"name": "Walk", "length": 0.5, "loop": true},
    {"name": "Attack", "length": 0.4,
     "events": [{"time": 0.2, "operation": "Hit", "argument": "attack"}, {"time": 0.3, "operation": "Missing"}]},
    {"name": "Hurt", "length": 0.2, "events": [{"time": 0.0, "operation": "StopAnimator"}]}
  ],
  "transitions": [
    {"from": "*", "to": "Hurt", "trigger": "hit"},
    {"from": "Idle", "to": "Walk", "bool": "walk", "value": true},
    {"from": "Walk", "to": "Idle", "bool": "walk", "value": false},
    {"from": "Idle", "to": "Attack", "trigger": "attack"},
    {"from": "Attack", "to": "Idle", "atEnd": true}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // Registered before the members below add their components.
    static EngineConfig withReceiver() {
        EngineConfig config;
        config.types = std::make_shared<TypeRegistry>();
        registerEngineTypes(*config.types);
        // Events call operations by name, so the receiver must be registered with both of them
        // before an event can reach it. "Missing" is left out on purpose.
        config.types->add<EventReceiver>("AnimatorTestReceiver")
            .op("Hit", &EventReceiver::Hit)
            .op("StopAnimator", &EventReceiver::StopAnimator);
        return config;
    }
    void SetUp() override {
        // The sink goes in first so that errors from loading the controller are captured too.
        engine.log().addSink(log);
        ASSERT_TRUE(AnimationLibrary::install(engine).addText("wizard", kController));
        // A rest position away from the origin shows whether a pose is added to it or replaces it.
        wizard.transform().localPosition = {2, 0, 0};
        receiver = &wizard.AddComponent<EventReceiver>();
        animator = &wizard.AddComponent<Animator>();
        animator->controller = "wizard";
    }
    void run(float seconds, float dt = 0.1f) {
        // The small margin absorbs rounding in the summed time: 0.6 s at 0.1 s must give six
        // steps, not a seventh.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) engine.step(dt);
    }

    // The engine is declared before the wizard because members are initialised in that order and
    // the wizard is created from it.
    Engine engine{withReceiver()};
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    SceneObject& wizard = engine.CreateObject("Wizard");
    EventReceiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPosesFromTheRestPose) {
    // No step has run yet, so the state must be known as soon as the controller is named. Idle is
    // the first state listed.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    engine.step(0.25f);
    EXPECT_FLOAT_EQ(animator->currentStateTime(), 0.25f);
    // A quarter of the way from y 0 to y 1 gives 0.25, added to the rest position (2, 0, 0).
    EXPECT_EQ(wizard.transform().localPosition, glm::vec3(2.0f, 0.25f, 0.0f));
}

TEST_F(AnimatorTest, EventFiresOncePerPassAndNotWhileDisabled) {
    run(0.6f);
    EXPECT_EQ(receiver->hits, 1);
    EXPECT_EQ(receiver->lastArgument, "idle");
    run(1.0f);  // 1.6 s: the second pass has passed 0.5 once
    EXPECT_EQ(receiver->hits, 2);
    // From 1.6 s to 4.6 s the event time is crossed at 2.5, 3.5 and 4.5, which takes the count
    // from 2 to 5.
    engine.step(3.0f);  // one long frame: three passes, three events
    EXPECT_EQ(receiver->hits, 5);

    animator->setEnabled(false);
    const float held = animator->currentStateTime();
    run(2.0f);
    EXPECT_EQ(receiver->hits, 5);
    EXPECT_FLOAT_EQ(animator->currentStateTime(), held);
}

TEST_F(AnimatorTest, TriggerWaitsForATransitionThatConsumesIt) {
    animator->SetBool("walk", true);
    engine.step(0.1f);
    ASSERT_EQ(animator->currentStateName(), "Walk");
    animator->SetTrigger("attack");  // Walk has no attack transition: the trigger stays set
    run(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    // Parameters can be addressed by hash as well as by name; both must reach the same one.
    animator->SetBool(Animator::StringToHash("walk"), false);
    // One step takes one transition here: the trigger is still pending when Idle is reached and is
    // taken only in the next step.
    engine.step(0.1f);  // back to Idle
    EXPECT_EQ(animator->currentStateName(), "Idle");
    engine.step(0.1f);  // now the pending trigger is taken, and used up
    EXPECT_EQ(animator->currentStateName(), "Attack");
    run(0.4f);  // Attack ends and returns to Idle; its event fired once
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(receiver->lastArgument, "attack");
    // A trigger that was still set would start Attack again within these steps.
    run(0.3f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // An event without a receiver is an error in the log, but it does not stop Attack from running
    // to its end.
    EXPECT_TRUE(log->contains(
        "Animator: no component on '/Wizard' has the operation 'Missing' (event of state 'Attack')", LogLevel::Error));
}

TEST_F(AnimatorTest, AnyStateTriggerAndAnEventThatDisablesTheAnimator) {
    animator->SetBool("walk", true);
    engine.step(0.1f);
    animator->SetTrigger(Animator::StringToHash("hit"));
    engine.step(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Hurt");
    EXPECT_FALSE(animator->enabled());  // the event at time 0 switched it off
    // Time passes without effect, as a disabled animator does not advance.
    run(1.0f);
    EXPECT_EQ(animator->currentStateName(), "Hurt");
}

TEST_F(AnimatorTest, PlayJumpsToAState) {
    animator->Play("Attack");
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FLOAT_EQ(animator->currentStateTime(), 0.0f);
}

// Covers names and hashes that do not exist as well as parameters used as the wrong type.
TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
    struct Case {
        std::function<void(Animator&)> call;
        const char* message;
    };
    const std::vector<Case> cases{
        {[](Animator& a) { a.SetTrigger("jump"); }, "Animator: unknown parameter 'jump' on '/Wizard'"},
        {[](Animator& a) { a.SetTrigger(12345); }, "Animator: unknown parameter #12345 on '/Wizard'"},
        {[](Animator& a) { a.SetBool("attack", true); }, "Animator: parameter 'attack' on '/Wizard' is not a bool"},
        {[](Animator& a) { a.SetTrigger("walk"); }, "Animator: parameter 'walk' on '/Wizard' is not a trigger"},
        {[](Animator& a) { (void)a.GetBool("speed"); }, "Animator: unknown parameter 'speed' on '/Wizard'"},
        {[](Animator& a) { a.Play("Fly"); }, "Animator: unknown state 'Fly' on '/Wizard'"},
    };
    for (const Case& c : cases) {
        c.call(*animator);
        EXPECT_TRUE(log->contains(c.message, LogLevel::Error)) << c.message;
    }
    // A step would reveal a rejected call that had set something after all: "attack" would lead to
    // Attack and "walk" to Walk.
    engine.step(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("walk"));
}

TEST_F(AnimatorTest, MissingOrBrokenControllersAreLoggedErrors) {
    auto& lib = *engine.service<AnimationLibrary>();
    // The only state is A, so the transition to B cannot be resolved and the whole controller is
    // refused.
    EXPECT_FALSE(lib.addText("broken", R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "trigger": "x"}]})"));
    EXPECT_TRUE(log->contains("Animator: controller 'broken': transitions[0]: unknown state 'B'", LogLevel::Error));
    auto& other = engine.CreateObject("Other").AddComponent<Animator>();
    other.controller = "nowhere";
    // Both this call and the step need the controller, so each could report it missing; the count
    // below allows one message in total.
    other.SetTrigger("hit");
    engine.step(0.1f);
    EXPECT_FALSE(other.hasController());
    int notFound = 0;
    for (const auto& t : log->texts()) notFound += t.starts_with("Animator: controller 'nowhere' not found") ? 1 : 0;
    EXPECT_EQ(notFound, 1);  // logged once, not every frame
}

TEST_F(AnimatorTest, PosesTheGivenChildFromItsRestPoseAndStopsOnceItIsGone) {
    SceneObject& rig = engine.CreateObject("Rig");
    SceneObject& hands = engine.CreateObject("Hands");
    hands.SetParent(&rig, false);
    hands.transform().localPosition = {0.5f, 0.0f, 1.0f};
    // This local animator hides the fixture's member of the same name; the wizard's own goes on
    // running beside it.
    auto& animator = rig.AddComponent<Animator>();
    animator.poseTarget = hands.ref();
    animator.controller = "wizard";

    engine.step(0.25f);
    // Only y moves, by 0.25 from the child's rest position, while the rig that carries the
    // animator stays at the origin.
    EXPECT_EQ(hands.transform().localPosition, glm::vec3(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(rig.transform().localPosition, glm::vec3(0.0f));

    engine.Destroy(hands);
    engine.step(0.1f);
    engine.step(0.1f);  // the gone target is posed no more, and the rig never in its place
    EXPECT_EQ(rig.transform().localPosition, glm::vec3(0.0f));
    // Losing the target ends the posing only; the state machine keeps its state.
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

}  // namespace
}  // namespace engine
