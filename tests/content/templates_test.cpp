// The fight's content as the game code will find it: every template loads, and each carries the
// names, layers, animation parameters and figures that its game components look for.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/setup.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/gesture/gesture_library.h"
#include "engine/gesture/pattern_preview.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/world_anchor.h"
#include "game/spells/detect_enemy.h"
#include "game/spells/obj_destoryer.h"

namespace fs = std::filesystem;
using engine::SceneObject;

namespace {

class ContentTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        app::SessionOptions s;
        s.assets = fs::path(SPELLWALK_SOURCE_DIR) / "assets";
        e = std::make_unique<engine::Engine>(app::engineConfig(s));
        e->log().addSink(log);
        app::installServices(*e, s);
    }
    SceneObject& tpl(const std::string& name) {
        SceneObject* t = e->Template(name);
        EXPECT_NE(t, nullptr) << name << ": " << (log->records().empty() ? "" : log->records()[0].text);
        return t ? *t : e->CreateObject("missing " + name);
    }
    SceneObject& at(SceneObject& o, const std::string& path) {
        SceneObject* c = o.child(path);
        EXPECT_NE(c, nullptr) << o.name() << "/" << path;
        return c ? *c : o;
    }
    bool hasParameter(const std::string& controller, const std::string& name, engine::AnimatorParameterType type) {
        auto c = e->service<engine::AnimationLibrary>()->find(controller);
        if (!c) return false;
        for (const auto& p : c->parameters)
            if (p.name == name && p.type == type) return true;
        return false;
    }
    // The figure of the first pattern preview below `o`; every figure must be in the figure set.
    std::string figureOf(SceneObject& o) {
        auto* p = o.GetComponentInChildren<engine::gesture::PatternPreview>(true);
        if (!p) return "";
        EXPECT_NE(e->service<engine::gesture::GestureLibrary>()->patterns().Find(p->patternId), nullptr)
            << o.name() << " shows an unknown figure " << p->patternId;
        return p->patternId;
    }
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

TEST_F(ContentTemplates, EveryTemplateLoads) {
    // Templates in folders (enemies/, ui/) are named by their path: "enemies/Walker".
    const fs::path root = fs::path(SPELLWALK_SOURCE_DIR) / "assets" / "templates";
    for (const auto& f : fs::recursive_directory_iterator(root)) {
        if (!f.is_regular_file() || f.path().extension() != ".json") continue;
        const std::string name = f.path().lexically_relative(root).replace_extension().generic_string();
        log->clear();
        EXPECT_NE(e->Template(name), nullptr) << name;
        EXPECT_TRUE(log->records().empty()) << name << ": " << log->records()[0].text;
    }
}

TEST_F(ContentTemplates, TheShieldedEnemyHasWhatItsGameCodeFinds) {
    SceneObject& enemy = tpl("Shielded Enemy");
    EXPECT_EQ(e->layers().name(enemy.layer()), "Enemy");
    EXPECT_NE(enemy.GetComponent<engine::Collider>(), nullptr);  // on the object that spells hit
    at(enemy, "HitPoint");
    EXPECT_TRUE(at(enemy, "Shield").activeSelf());
    EXPECT_TRUE(hasParameter("Enemy", "hit", engine::AnimatorParameterType::Trigger));

    // The ragdoll's limbs: kinematic bodies tied within the model, the torso on MidSpine.
    SceneObject& model = at(enemy, "Model");
    int midSpine = 0;
    for (auto* body : model.GetComponentsInChildren<engine::RigidBody>(true)) {
        EXPECT_TRUE(body->isKinematic) << body->object().name();
        midSpine += e->layers().name(body->object().layer()) == "MidSpine";
    }
    EXPECT_GE(midSpine, 1);
    const auto joints = model.GetComponentsInChildren<engine::Joint>(true);
    EXPECT_GE(joints.size(), 5u);
    for (auto* j : joints) EXPECT_TRUE(j->connectedBody.get() && j->connectedBody->object().parent() == &model);

    // The floating bar: a slider with its fill image below "Fill Area", over the enemy.
    SceneObject& bar = at(enemy, "Health Canvas/Health Bar");
    EXPECT_NE(bar.GetComponent<engine::ui::Slider>(), nullptr);
    EXPECT_NE(at(bar, "Fill Area").GetComponentInChildren<engine::ui::Image>(true), nullptr);
    EXPECT_EQ(bar.GetComponent<engine::ui::WorldAnchor>()->followed(), &enemy);
    EXPECT_FALSE(at(enemy, "Custom Sign").activeSelf());
}

TEST_F(ContentTemplates, EachFigureLockedObstacleShowsItsFigureOnItsLayer) {
    struct Case {
        const char* name;
        const char* figure;
    };
    for (const Case c : {Case{"Boxes", "Custom_Box"}, Case{"Door", "Custom_Door"}, Case{"Fire Wall", "Custom_Water"},
                         Case{"Trap", "Custom_Trap"}}) {
        SCOPED_TRACE(c.name);
        SceneObject& o = tpl(c.name);
        EXPECT_EQ(e->layers().name(o.layer()), "PatternObsticles");
        EXPECT_NE(o.GetComponent<engine::Collider>(), nullptr);
        EXPECT_EQ(figureOf(o), c.figure);
        at(o, "Sign");  // the sign that the obstacle hides once open
    }
    EXPECT_TRUE(hasParameter("Door", "OpenDoor", engine::AnimatorParameterType::Trigger));
    EXPECT_EQ(tpl("Fire Wall").GetComponentInChildren<engine::fx::ParticleSystem>(true)->object().name(), "Flames");
    for (const char* jaw : {"Right Jaw", "Left Jaw"}) {
        SceneObject& j = at(tpl("Trap"), jaw);
        EXPECT_TRUE(j.GetComponent<engine::RigidBody>() && j.GetComponent<engine::RigidBody>()->isKinematic) << jaw;
        EXPECT_NE(j.GetComponent<engine::Collider>(), nullptr) << jaw;
    }
    EXPECT_EQ(e->layers().name(tpl("Boulder").layer()), "Obsticles");
}

TEST_F(ContentTemplates, SpellEffectsAreReadyForTheShooter) {
    for (const char* spell : {"Default", "Lightning", "Water", "Fire"}) {
        SCOPED_TRACE(spell);
        SceneObject& p = tpl(std::string(spell) + " Projectile");
        EXPECT_TRUE(p.GetComponentsInChildren<engine::RigidBody>(true).empty());  // the shooter adds one
        EXPECT_NE(p.GetComponent<engine::Collider>(), nullptr);
        EXPECT_NE(p.GetComponent<DetectEnemy>(), nullptr);  // its first contact ends it in an impact
        for (const char* part : {" Start", " Projectile", " Impact"}) {
            SceneObject& effect = tpl(spell + std::string(part));
            EXPECT_FALSE(effect.GetComponentsInChildren<engine::fx::ParticleSystem>(true).empty()) << part;
            // Every effect goes by itself, a projectile that meets nothing too.
            auto* destroyer = effect.GetComponent<objDestoryer>();
            ASSERT_NE(destroyer, nullptr) << part;
            EXPECT_GT(destroyer->destoryTime, 0.0f) << part;
        }
    }
    EXPECT_NE(tpl("Water Projectile").name().find("WaterProjectile"), std::string::npos);
    EXPECT_EQ(tpl("Vfx Core").tag(), "VfxCore");
}

TEST_F(ContentTemplates, TheHandsAndTheInterfaceCarryTheirNames) {
    SceneObject& hands = tpl("Wizard Hands");
    EXPECT_TRUE(hasParameter("Hands", "attack", engine::AnimatorParameterType::Trigger));
    EXPECT_TRUE(hasParameter("Hands", "walk", engine::AnimatorParameterType::Bool));
    EXPECT_GE(at(hands, "Model").GetComponentsInChildren<engine::render::MeshRenderer>(true).size(), 4u);
    // The rig has no body of its own in front of the camera, and its Animator poses the hands.
    SceneObject& rig = tpl("Player Rig");
    EXPECT_EQ(rig.GetComponentInChildren<engine::render::MeshRenderer>(true)->object().parent()->name(), "Model");
    EXPECT_EQ(rig.GetComponent<engine::Animator>()->poseTarget.get(), &at(rig, "Main Camera/Hands/Model"));

    // One icon a spell: the first icon whose name holds a spell's name is that spell's.
    const auto icons = tpl("Spell Icons").children();
    for (const char* spell : {"DefaultAttack", "Lighting", "Water", "Fire", "Move"}) {
        SCOPED_TRACE(spell);
        auto icon = std::find_if(icons.begin(), icons.end(),
                                 [&](SceneObject* i) { return i->name().find(spell) != std::string::npos; });
        ASSERT_NE(icon, icons.end());
        EXPECT_EQ(std::count_if(icons.begin(), icons.end(),
                                [&](SceneObject* i) { return i->name().find(spell) != std::string::npos; }),
                  1);
        EXPECT_NE((*icon)->GetComponent<engine::ui::Image>(), nullptr);
        EXPECT_NE(at(**icon, "loadingImage").GetComponent<engine::ui::Image>(), nullptr);
        EXPECT_EQ(e->layers().name((*icon)->layer()), "UI");
    }
    EXPECT_EQ(e->layers().name(tpl("Reset Cool Down").layer()), "UI");
    EXPECT_FALSE(tpl("Result Text").GetComponent<engine::ui::Graphic>()->raycastTarget);  // never blocks a release
    EXPECT_EQ(tpl("Figure Row").children().size(), 4u);
}

}  // namespace
