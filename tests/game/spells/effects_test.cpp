/*
 * Throws fire projectiles at walls in a world without gravity and checks what a contact leaves
 * behind, then checks the timed removal of an effect object. A launch gives the projectile its
 * module and also registers it there as the latest instance. A contact acts on that registered
 * instance, so the order of launches decides which projectile disappears.
 */
#include <gtest/gtest.h>

#include "game/spells/obj_destoryer.h"
#include "tests/game/spells/shooter_fixture.h"
#include "tests/support/glm_expect.h"

namespace {

class Effects : public game_test::ShooterFixture {
protected:
    Effects() { engine.service<engine::PhysicsWorld>()->setGravity(glm::vec3(0.0f)); }

    // A projectile of the fire module thrown along +z from `from`, remembered as its last launch.
    engine::SceneObject& launch(glm::vec3 from, float speed = 20.0f) {
        auto& shot = engine.Instantiate(*core->_FireSpellModule._Spell.Projectile, from, glm::quat(1, 0, 0, 0));
        shot.GetComponent<DetectEnemy>()->core = core->module(core->_FireSpellModule);
        shot.AddComponent<engine::RigidBody>().setVelocity({0, 0, speed});
        // Each launch overwrites the remembered instance, so after two launches the module knows
        // only the second.
        core->_FireSpellModule.Setspellinstnce(shot);
        return shot;
    }
    engine::SceneObject& wall(glm::vec3 at, int layer) {
        auto& o = object("Wall", nullptr, at, layer);
        box(o, {4, 4, 1});
        return o;
    }
};

TEST_F(Effects, ProjectileTouchingSomethingLeavesItsImpactAtTheContact) {
    struct Case {
        int layer;
        bool enemyLine;
    };
    float x = 0.0f;
    for (const auto& c : std::vector<Case>{{game_test::kGround, false}, {game_test::kEnemy, true}}) {
        SCOPED_TRACE(c.layer);
        log->clear();
        wall({x, 0, 3}, c.layer);
        // A ref is kept instead of a reference because the projectile is destroyed during the
        // test; the ref then tests false.
        auto shot = launch({x, 0, 0}).ref();
        // At 20 units a second the shot covers up to 6 units, and the near face of the wall is at
        // 3 - 0.5 = 2.5.
        seconds(0.3f);
        EXPECT_FALSE(shot);
        EXPECT_EQ(logged("Collider: Enemy Hitted"), c.enemyLine);
        auto impacts = named("FireImpact");
        ASSERT_EQ(impacts.size(), 1u);
        test::expectNear(impacts[0]->transform().position(), glm::vec3(x, 0, 2.5f), 0.3f);
        // The impact is removed and the next case moves 10 units aside, so neither the old impact
        // nor the old wall affects it.
        engine.Destroy(*impacts[0]);
        frames(1);
        x += 10.0f;
    }
}

TEST_F(Effects, OlderProjectileTouchingFirstRemovesTheNewerOne) {
    wall({0, 0, 3}, game_test::kGround);
    auto older = launch({0, 0, 1}).ref();  // closer to the wall
    // At x = 5 this one passes beside the wall, which spans -2 to 2, so only the older projectile
    // can cause its removal.
    auto newer = launch({5, 0, -2}).ref();
    seconds(0.2f);
    EXPECT_TRUE(older);
    EXPECT_FALSE(newer);
    auto impacts = named("FireImpact");
    ASSERT_GE(impacts.size(), 1u);
    test::expectNear(impacts[0]->transform().position(), glm::vec3(0, 0, 2.5f), 0.3f);
}

TEST_F(Effects, ProjectileWithoutModuleIsLeftAlone) {
    wall({0, 0, 3}, game_test::kGround);
    auto& shot = launch({0, 0, 0});
    // The module is taken away after the launch, so the shot is still registered but can no longer
    // reach the module on contact.
    shot.GetComponent<DetectEnemy>()->core.reset();
    auto ref = shot.ref();
    seconds(0.3f);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(named("FireImpact").empty());
}

TEST_F(Effects, DestroyerRemovesItsObjectAfterEachEnabling) {
    auto& effect = object("Spark");
    effect.SetActive(false);
    effect.AddComponent<objDestoryer>().destoryTime = 1.0f;
    auto ref = effect.ref();
    seconds(2.0f);
    EXPECT_TRUE(ref);  // never enabled yet
    effect.SetActive(true);
    // The delay counts from the enabling: still there after 0.9 s, gone after 1.1 s, with the
    // limit at 1.0 s.
    seconds(0.9f);
    EXPECT_TRUE(ref);
    seconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
