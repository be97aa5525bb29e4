// The three light kinds: the custom enemy, the dragon and the head-grow enemy.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/physics/collider.h"
#include "game/combat/enemy_custom.h"
#include "game/combat/enemy_dragon.h"
#include "game/combat/enemy_head_grow.h"
#include "tests/game/combat/combat_fixture.h"
#include "tests/support/glm_expect.h"

namespace {

// Runs an enemy's delayed hit as a routine of another component, as the shooter does.
struct Sender : engine::Component {
    void send(IEnemy& enemy, float delay) { StartRoutine(enemy.TakeDamge(50, delay)); }
};

class LightEnemies : public game_test::CombatFixture {
protected:
    EnemyCustom& custom() {
        auto& o = object("Custom", p.enemies, {0, 0, 6}, game_test::kEnemy);
        box(o);
        o.AddComponent<engine::Animator>().controller = "EnemyModel";
        o.AddComponent<EnemyRagdoll>();
        return o.AddComponent<EnemyCustom>();
    }
    // The flame starts inactive, so a test that finds it active knows the attack switched it on.
    EnemyDragon& dragon() {
        auto& o = object("Dragon", p.enemies, {0, 0, 10}, game_test::kEnemy);
        box(o);
        model(o);
        auto& flame = object("Flame", &o);
        flame.SetActive(false);
        auto& d = o.AddComponent<EnemyDragon>();
        d.Flame = flame.ref();
        return d;
    }
    EnemyHeadGrow& headGrow() {
        auto& o = object("HeadGrow", p.enemies, {0, 0, 6}, game_test::kEnemy);
        box(o);
        auto& head = object("Head", &o, {0, 1.5f, 0});
        auto& e = o.AddComponent<EnemyHeadGrow>();
        e.HeadBone = head.ref();
        return e;
    }
    // A fall has three parts that must hold together: the collider is off, the animator is off so
    // it no longer poses the bones, and the ragdoll's release switch is set.
    [[nodiscard]] bool fallen(EnemyCustom& e) {
        return !e.GetComponent<engine::Collider>()->enabled() && !e.GetComponent<engine::Animator>()->enabled() &&
               e.GetComponent<EnemyRagdoll>()->activateRigidbody;
    }

    Sender& sender = object("Sender").AddComponent<Sender>();
};

TEST_F(LightEnemies, CustomEnemyFallsOnlyToTheImmediateHitAndNeverClearsItsPlatform) {
    auto& e = custom();
    frames(1);
    ASSERT_EQ(p.manager->remaingEnemies, 1);
    sender.send(e, 0.2f);  // the default attack's form
    // One second is well past the 0.2 s delay, so the hit has landed by now and the enemy still
    // stands.
    seconds(1);
    EXPECT_TRUE(e.GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(e.GetComponent<EnemyRagdoll>()->activateRigidbody);

    e.TakeDamge(1);
    frames(1);
    EXPECT_TRUE(fallen(e));
    e.TakeDamge(1);  // a fallen one repeats the steps to no further effect
    // Six seconds leave room for a late removal; the platform's count must still be 1 afterwards.
    seconds(6);
    EXPECT_TRUE(fallen(e));
    EXPECT_EQ(p.manager->remaingEnemies, 1);
    EXPECT_TRUE(e.object().ref());  // never removed
}

TEST_F(LightEnemies, DragonBreathesFireAtItsAttacksImpactFromTheSwitchOrTheSpaceKey) {
    auto& d = dragon();
    auto& flame = *d.Flame;
    frames(1);
    d.Fire = true;
    frames(2);  // the controller takes the trigger in the frame after
    EXPECT_FALSE(d.Fire);
    EXPECT_EQ(modelOf(d).currentStateName(), "attack");
    EXPECT_FALSE(flame.activeSelf());
    // The flame belongs to the attack's impact, not to its start: it is still off when the state
    // is entered and comes on once kImpact has passed.
    seconds(game_test::kImpact);
    EXPECT_TRUE(flame.activeSelf());
    EXPECT_TRUE(logged("Shooted By Enemy"));
    EXPECT_FLOAT_EQ(playerHealthLeft(), 100);  // the flame does not hurt
    seconds(1);
    frames(1);
    EXPECT_FALSE(flame.activeSelf());
    EXPECT_EQ(modelOf(d).currentStateName(), "idle");

    engine.service<engine::input::Input>()->scripted().key("space");
    frames(2);
    EXPECT_EQ(modelOf(d).currentStateName(), "attack");
}

TEST_F(LightEnemies, DragonDiesToTheImmediateHitAndFreezesOnce) {
    auto& d = dragon();
    frames(1);
    sender.send(d, 0.2f);
    seconds(1);
    EXPECT_NE(modelOf(d).currentStateName(), "die");
    // The delayed hit must not leave a freeze pending either, since that would stop the animator
    // of a living dragon later.
    EXPECT_FALSE(d.IsInvoking("DisableAnimator"));

    d.TakeDamge(1);
    frames(1);
    EXPECT_EQ(modelOf(d).currentStateName(), "die");
    seconds(1);
    d.TakeDamge(1);  // "die" again, but no second freeze is scheduled
    // About 1.67 s after the first hit the animator still runs, and 0.1 s later it is off. A
    // freeze restarted by the second hit would be only 0.75 s old by then and would not have
    // fired.
    seconds(0.65f);
    EXPECT_TRUE(modelOf(d).enabled());
    seconds(0.1f);
    EXPECT_FALSE(modelOf(d).enabled());
    EXPECT_FALSE(d.IsInvoking("DisableAnimator"));
    // Switched back on by hand to expose a second freeze: one scheduled by the hit at 1 s would
    // fire within these two seconds and turn the animator off again.
    modelOf(d).setEnabled(true);
    seconds(2);
    EXPECT_TRUE(modelOf(d).enabled());
    EXPECT_EQ(p.manager->remaingEnemies, 1);
}

TEST_F(LightEnemies, HeadEndsAtTheTargetOfTheLastTweenToFinish) {
    struct Hit {
        bool delayed;  // lands 0.2 s after it is sent
        float wait;    // before the next hit
    };
    struct Case {
        const char* name;
        std::vector<Hit> hits;
        float scale;
    };
    // An immediate hit grows the head to 3 and a delayed one sets it to 1.5. In the second case
    // the first tween is over at 2 s, the delayed hit lands at 2.7 s and brings the head back down
    // to 1.5. In the last case it lands at 0.3 s and its tween ends before the immediate one does
    // at 2 s, so 3 remains.
    const std::vector<Case> cases = {
        {"two immediate", {{false, 0.1f}, {false, 0}}, 3.0f},
        {"delayed after an immediate one", {{false, 2.5f}, {true, 0}}, 1.5f},
        {"immediate after a delayed one", {{true, 1.5f}, {false, 0}}, 3.0f},
        // Overlapping: the immediate hit's 2 s tween outlasts the delayed one's and writes last.
        {"delayed during an immediate one", {{false, 0.1f}, {true, 0}}, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& e = headGrow();
        frames(1);
        for (const Hit& hit : c.hits) {
            if (hit.delayed)
                sender.send(e, 0.2f);
            else
                e.TakeDamge(1);
            seconds(hit.wait);
        }
        // Even a delayed hit has landed 0.3 s before this check, so the head must already be
        // larger than its normal scale. The 3 s after it outlast the 2 s tween.
        seconds(0.5f);
        EXPECT_GT(e.HeadBone->transform().localScale.x, 1.0f);
        seconds(3);
        test::expectNear(e.HeadBone->transform().localScale, glm::vec3(c.scale), 1e-4f);
        // Removed at once, so the next case starts with a fresh head at scale 1 and no tween of
        // this one.
        engine.DestroyImmediate(e.object());
    }
}

}  // namespace
