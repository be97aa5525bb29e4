#pragma once
// A level-sized engine for the fight's unit tests: every type and service of a session, a captured
// log, the game's layer names, an animation controller whose triggers each lead to a state of the
// same name (so a test sees which trigger fired), and small builders for the pieces a fight is
// made of: a camera, a platform with its three containers, shielded enemies, obstacles and effect
// templates. Process-wide game state is reset before and after each test.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/setup.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/gesture/gesture_library.h"
#include "engine/gesture/pattern_preview.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/combat/enemy_ragdoll.h"
#include "game/combat/enemy_shielded.h"
#include "game/game_types.h"
#include "game/level/platform_manager.h"

namespace game_test {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kUi = 5, kPlayer = 8, kEnemy = 9, kObsticles = 10, kPatternObsticles = 11, kGround = 12,
                     kProjectile = 13, kMidSpine = 15;

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        game::resetProcessState();
        app::installServices(engine, {});
        log = std::make_shared<engine::CaptureSink>();
        engine.log().addSink(log);
        auto& layers = engine.layers();
        layers.setName(kPlayer, "Player");
        layers.setName(kEnemy, "Enemy");
        layers.setName(kObsticles, "Obsticles");
        layers.setName(kPatternObsticles, "PatternObsticles");
        layers.setName(kGround, "Ground");
        layers.setName(kProjectile, "Projectile");
        layers.setName(kMidSpine, "MidSpine");
        engine::AnimationLibrary::install(engine).addText("Triggers", R"({
            "parameters": [ {"name": "attack", "type": "trigger"}, {"name": "hit", "type": "trigger"},
                            {"name": "OpenDoor", "type": "trigger"}, {"name": "walk", "type": "bool"} ],
            "defaultState": "Idle",
            "states": [ {"name": "Idle", "length": 1, "loop": true}, {"name": "attack", "length": 10},
                        {"name": "hit", "length": 10}, {"name": "OpenDoor", "length": 10} ],
            "transitions": [ {"from": "*", "to": "attack", "trigger": "attack"},
                             {"from": "*", "to": "hit", "trigger": "hit"},
                             {"from": "*", "to": "OpenDoor", "trigger": "OpenDoor"} ] })");
    }
    ~GameFixture() override {
        engine.shutdown();
        game::resetProcessState();
    }

    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    // Steps whole frames until `seconds` of game time have passed.
    void seconds(float s, float dt = kDt) { frames(static_cast<int>(s / dt + 0.999f), dt); }

    engine::SceneObject& object(const std::string& name, engine::SceneObject* parent = nullptr, glm::vec3 pos = {},
                                int layer = 0) {
        auto& o = engine.CreateObject(name, parent);
        o.transform().localPosition = pos;
        o.setLayer(layer);
        return o;
    }
    engine::BoxCollider& box(engine::SceneObject& o, glm::vec3 size = glm::vec3(1.0f), bool trigger = false) {
        auto& c = o.AddComponent<engine::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    engine::Animator& animator(engine::SceneObject& o) {
        auto& a = o.AddComponent<engine::Animator>();
        a.controller = "Triggers";
        return a;
    }

    // The main camera at the origin, looking along +z.
    engine::Camera& camera(glm::vec3 pos = {}) {
        auto& o = object("Main Camera", nullptr, pos);
        o.setTag("MainCamera");
        return o.AddComponent<engine::Camera>();
    }

    // A platform with its three containers; containers' children are read at its Start.
    struct Platform {
        engine::SceneObject* root;
        engine::SceneObject* enemies;
        engine::SceneObject* obstacles;
        engine::SceneObject* patterns;
        engine::SceneObject* stopper;
        platformManager* manager;
    };
    Platform platform(const std::string& name = "Platform") {
        Platform p{};
        p.root = &object(name);
        p.enemies = &object("Enemies", p.root);
        p.obstacles = &object("Obstacles", p.root);
        p.patterns = &object("Patterns", p.root);
        p.stopper = &object("Stopper", p.root, {0, 0, -20});
        p.stopper->setTag("Stopper");
        box(*p.stopper, glm::vec3(4.0f), true);
        // Added last, so its Start reads the children added by the test before the next frame.
        p.manager = &p.root->AddComponent<platformManager>();
        p.manager->enemies = p.enemies->ref();
        p.manager->obsticles = p.obstacles->ref();
        p.manager->PatternSpecifice = p.patterns->ref();
        return p;
    }

    // A health bar whose fill image lies under `fillPath` ("Fill Area" or "Background/Fill Area").
    engine::ui::Slider& bar(engine::SceneObject& parent, float max, const std::string& fillPath = "Fill Area") {
        auto& o = object("Bar", &parent);
        auto& slider = o.AddComponent<engine::ui::Slider>();
        slider.setMaxValue(max);
        slider.setValue(max);
        engine::SceneObject* at = &o;
        size_t start = 0;
        while (start <= fillPath.size()) {
            const size_t end = std::min(fillPath.find('/', start), fillPath.size());
            at = &object(fillPath.substr(start, end - start), at);
            start = end + 1;
        }
        object("Fill", at).AddComponent<engine::ui::Image>().color = {0, 1, 0, 1};
        return slider;
    }

    // A shielded enemy under a platform's enemy container: a collider on "Enemy", a "HitPoint"
    // child, a shield (active when `shielded`), a custom-spell sign, a bar, a model with the trigger
    // animator and a ragdoll. Its designer values are set before it becomes active, as a scene
    // file's are.
    EnemyShielded& shieldedEnemy(engine::SceneObject& container, const std::string& name, glm::vec3 pos,
                                 float health = 100.0f, bool shielded = false, bool custom = false) {
        auto& o = object(name, &container, pos, kEnemy);
        o.SetActive(false);
        box(o);
        object("HitPoint", &o, {0, 0.25f, 0});
        auto& shield = object("Shield", &o);
        shield.SetActive(shielded);
        auto& sign = object("CustomSpellImage", &o);
        auto& model = object("Model", &o);
        animator(model);
        model.AddComponent<EnemyRagdoll>();
        auto& e = o.AddComponent<EnemyShielded>();
        e.healthSystem.totalHealth = health;
        e.objShield = shield.ref();
        e.useCustomSpell = custom;
        e.CustomSpellImage = sign.ref();
        e.sld_Power = bar(o, health).ref<engine::ui::Slider>();
        o.SetActive(true);
        return e;
    }

    // A gesture library of simple patterns with these ids (the figures' shapes do not matter here).
    void usePatterns(const std::vector<std::string>& ids) {
        std::vector<engine::gesture::PatternHandle> set;
        const engine::gesture::Figure figure{{{0, 0}, {50, 10}, {100, 100}}};
        for (const auto& id : ids) set.push_back(engine::gesture::MakePattern(id, {figure}));
        engine::gesture::GestureLibrary::install(engine).setPatterns(engine::gesture::PatternSet(set));
    }
    engine::gesture::PatternPreview& preview(engine::SceneObject& parent, const std::string& id) {
        auto& p = object("Preview", &parent).AddComponent<engine::gesture::PatternPreview>();
        p.SetPattern(id);
        return p;
    }

    // Objects built from JSON outside the scene, as loaded templates are: only copied.
    engine::SceneObject& templateObject(const std::string& json) {
        std::string error;
        auto built = engine.loader().build(nlohmann::json::parse(json), "test template", error);
        EXPECT_TRUE(error.empty()) << error;
        engine.world().markTemplate(*built.roots.front());
        templates_.push_back(built);
        return *built.roots.front();
    }

    [[nodiscard]] bool logged(const std::string& text) const { return log->contains(text); }
    [[nodiscard]] int loggedCount(const std::string& text) const { return log->count(text); }
    [[nodiscard]] std::string logText() const { return ::testing::PrintToString(log->texts()); }

    engine::Engine engine{engine::EngineConfig{.types = app::allTypes()}};
    std::shared_ptr<engine::CaptureSink> log;

private:
    std::vector<engine::StagedObjects> templates_;
};

}  // namespace game_test
