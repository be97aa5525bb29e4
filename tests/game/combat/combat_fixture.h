#pragma once
// A platform fight against the player: the game manager (its flags set by the test), the player
// tagged "Player" at the origin with its health, bar, game-over panel and damage flash, a walkable
// floor on the platform, and builders for walking and shooting enemies whose models play an
// animation controller with a state per trigger; "attack" and "shoot" reach the model's relay at
// their moment of impact (0.5 s and 0.25 s in), so a test sees the attack cycle run.

#include <functional>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/ui/button.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_attack_event.h"
#include "game/combat/enemy_shooter.h"
#include "game/combat/player_health.h"
#include "game/level/game_manager.h"
#include "tests/game/game_fixture.h"

namespace game_test {

inline constexpr float kImpact = 0.5f;         // the attack animation's moment of impact
inline constexpr float kShootRelease = 0.25f;  // the shoot animation's moment of release

class CombatFixture : public GameFixture {
protected:
    CombatFixture() : p(platform()) {
        engine::AnimationLibrary::install(engine).addText("EnemyModel", R"({
            "parameters": [ {"name": "walk", "type": "trigger"}, {"name": "idle", "type": "trigger"},
                            {"name": "attack", "type": "trigger"}, {"name": "hit", "type": "trigger"},
                            {"name": "shoot", "type": "trigger"}, {"name": "die", "type": "trigger"} ],
            "defaultState": "idle",
            "states": [ {"name": "idle", "length": 1, "loop": true}, {"name": "walk", "length": 1, "loop": true},
                        {"name": "attack", "length": 1, "events": [{"time": 0.5, "operation": "Attack"}]},
                        {"name": "shoot", "length": 1, "events": [{"time": 0.25, "operation": "Attack"}]},
                        {"name": "hit", "length": 1}, {"name": "die", "length": 10} ],
            "transitions": [ {"from": "*", "to": "walk", "trigger": "walk"}, {"from": "*", "to": "idle", "trigger": "idle"},
                             {"from": "*", "to": "attack", "trigger": "attack"}, {"from": "*", "to": "hit", "trigger": "hit"},
                             {"from": "*", "to": "shoot", "trigger": "shoot"}, {"from": "*", "to": "die", "trigger": "die"} ] })");
        engine::AnimationLibrary::install(engine).addText("Flash", R"({
            "parameters": [ {"name": "Damage", "type": "bool"} ],
            "states": [ {"name": "Off", "length": 1, "loop": true}, {"name": "On", "length": 1, "loop": true} ],
            "transitions": [ {"from": "Off", "to": "On", "bool": "Damage", "value": true},
                             {"from": "On", "to": "Off", "bool": "Damage", "value": false} ] })");

        auto& gm = object("GameManager");
        manager = &gm.AddComponent<GameManager>();
        manager->gamePlayerUI = object("PlayerUI").ref();
        manager->gameUI = object("GameUI").ref();

        // A floor 40 long ahead of the player, its top at y = 0.
        auto& floor = object("Floor", p.root, {0, -0.5f, 20}, kGround);
        box(floor, {12, 1, 44});
        floor.AddComponent<engine::NavSurface>().Build();

        player = &object("Player", nullptr, {}, kPlayer);
        player->setTag("Player");
        player->SetActive(false);
        box(*player, {1, 2, 1});
        player->AddComponent<engine::RigidBody>().isKinematic = true;
        gameOver = &object("GameOver", player);
        gameOver->SetActive(false);
        revive = &object("Revive", gameOver).AddComponent<engine::ui::Button>();
        retry = &object("Retry", gameOver).AddComponent<engine::ui::Button>();
        auto& flash = object("DamageEffect", player);
        flash.AddComponent<engine::Animator>().controller = "Flash";
        health = &player->AddComponent<playerHealth>();
        health->healthSystem.totalHealth = 100;
        health->sld_Power = bar(*player, 100, "Background/Fill Area").ref<engine::ui::Slider>();
        health->GameOver = gameOver->ref();
        health->DamageEffect = flash.ref();
        health->btnRevive = revive->ref<engine::ui::Button>();
        health->btnRetry = retry->ref<engine::ui::Button>();
        player->SetActive(true);
    }

    // Steps frames until `done` holds (at most `limit` seconds); the game time that took.
    float until(const std::function<bool()>& done, float limit = 20.0f) {
        const double start = engine.time().time;
        while (!done() && engine.time().time - start < limit) frames(1);
        EXPECT_TRUE(done()) << "not within " << limit << " s";
        return static_cast<float>(engine.time().time - start);
    }
    // The enemy's model: the controller above, the relay and a ragdoll.
    engine::Animator& model(engine::SceneObject& enemy) {
        auto& m = object("Model", &enemy);
        auto& a = m.AddComponent<engine::Animator>();
        a.controller = "EnemyModel";
        m.AddComponent<EnemyAttackEvent>();
        m.AddComponent<EnemyRagdoll>();
        return a;
    }

    // A walking enemy under the platform's enemy container, with a navigation agent unless
    // `walks` is false.
    Enemy& walker(const std::string& name, glm::vec3 pos, bool walks = true, float healthPoints = 100,
                  bool custom = false) {
        auto& o = object(name, p.enemies, pos, kEnemy);
        o.SetActive(false);
        box(o);
        object("HitPoint", &o, {0, 1, 0});
        auto& sign = object("CustomSpellImage", &o);
        model(o);
        if (walks) {
            auto& agent = o.AddComponent<engine::NavAgent>();
            agent.speed = 4;
            agent.acceleration = 40;
        }
        auto& e = o.AddComponent<Enemy>();
        e.healthSystem.totalHealth = healthPoints;
        e.useCustomSpell = custom;
        e.CustomSpellImage = sign.ref();
        e.sld_Power = bar(o, healthPoints).ref<engine::ui::Slider>();
        o.SetActive(true);
        return e;
    }

    // A shooting enemy with its muzzle and a projectile template (a small trigger ball).
    EnemyShooter& shooter(const std::string& name, glm::vec3 pos, float healthPoints = 100) {
        auto& o = object(name, p.enemies, pos, kEnemy);
        o.SetActive(false);
        box(o);
        object("HitPoint", &o, {0, 1, 0});
        auto& muzzle = object("Muzzle", &o, {0, 1, 0.6f});
        model(o);
        auto& e = o.AddComponent<EnemyShooter>();
        e.healthSystem.totalHealth = healthPoints;
        e.point = muzzle.ref();
        e.projectile = projectileTemplate().ref();
        e.sld_Power = bar(o, healthPoints).ref<engine::ui::Slider>();
        o.SetActive(true);
        return e;
    }
    engine::SceneObject& projectileTemplate() {
        if (!projectile_)
            projectile_ = &templateObject(R"({"object": {"name": "EnemyProjectile", "layer": 13, "components": [
                {"type": "SphereCollider", "radius": 0.2, "isTrigger": true}, {"type": "EnemyShooterProjectile"}]}})");
        return *projectile_;
    }

    engine::Animator& modelOf(engine::Component& e) {
        return *e.object().child("Model")->GetComponent<engine::Animator>();
    }
    [[nodiscard]] bool released(engine::Component& e) {
        return e.object().GetComponentInChildren<EnemyRagdoll>(true)->activateRigidbody;
    }
    [[nodiscard]] float playerHealthLeft() const { return health->healthSystem.currentHealth; }

    Platform p;
    GameManager* manager = nullptr;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* gameOver = nullptr;
    engine::ui::Button* revive = nullptr;
    engine::ui::Button* retry = nullptr;
    playerHealth* health = nullptr;

private:
    engine::SceneObject* projectile_ = nullptr;
};

}  // namespace game_test
