#pragma once
// The shooter on a player behind the main camera (at the origin, looking along +z), the effect
// catalogue with start, projectile and impact templates and a sound per spell, and a platform
// whose lists the shooter takes when the player enters its stopper.

#include "engine/audio/audio_source.h"
#include "game/spells/detect_enemy.h"
#include "game/spells/pattern_extension.h"
#include "game/spells/shoot_controller.h"
#include "game/spells/vfx_core.h"
#include "tests/game/game_fixture.h"

namespace game_test {

class ShooterFixture : public GameFixture {
protected:
    ShooterFixture() : p(platform()) {
        camera();
        auto& vfx = object("VfxCore");
        vfx.setTag("VfxCore");
        core = &vfx.AddComponent<vfx_core>();
        module(core->_defaultSpellModule, "Default", "default");
        module(core->_LigintingSpellModule, "Lighting", "lightning");
        module(core->_WaterSpellModule, "Water", "water");
        module(core->_FireSpellModule, "Fire", "fire");

        player = &object("Player", nullptr, {0, 0, -3}, kPlayer);
        player->SetActive(false);
        box(*player);
        player->AddComponent<engine::RigidBody>().isKinematic = true;
        animator(*player);
        audio = &player->AddComponent<engine::AudioSource>();
        audio->playOnAwake = false;
        shooter = &player->AddComponent<shootController>();
        shooter->mask.names = {"Enemy", "Obsticles", "PatternObsticles"};
        shooter->maskPatternObsticle.names = {"PatternObsticles"};
        shooter->audioSwipePos.name = "swipe";
        player->SetActive(true);
    }

    // A module's templates: "<Name>Start", "<Name>Projectile" (a small ball with DetectEnemy on the
    // projectile layer) and "<Name>Impact".
    template <class M>
    void module(M& m, const std::string& name, const std::string& sound) {
        m._Spell.Start = templateObject(R"({"object": {"name": ")" + name + R"(Start"}})").ref();
        m._Spell.Projectile = templateObject(R"({"object": {"name": ")" + name +
                                             R"(Projectile", "layer": 13, "components": [
                {"type": "SphereCollider", "radius": 0.1}, {"type": "DetectEnemy"}]}})")
                                  .ref();
        m._Spell.Impact = templateObject(R"({"object": {"name": ")" + name + R"(Impact"}})").ref();
        m._Spell.effectSound.name = sound;
    }

    // Moves the player into the platform's stopper and back, as the walk does.
    void enter(Platform& platform) {
        player->transform().setPosition(platform.stopper->transform().position());
        frames(2);
        player->transform().setPosition({0, 0, -3});
        frames(1);
    }

    void release(SpellType spell, float rate) { PatternExtension::UserTapped.raise(rate, spell); }

    // The scene's objects of this name, in scene order.
    std::vector<engine::SceneObject*> named(const std::string& name) const {
        std::vector<engine::SceneObject*> out;
        engine.visitScene(false, [&](const engine::SceneObject& o) {
            if (o.name() == name) out.push_back(const_cast<engine::SceneObject*>(&o));
            return true;
        });
        return out;
    }

    Platform p;
    vfx_core* core = nullptr;
    engine::SceneObject* player = nullptr;
    engine::AudioSource* audio = nullptr;
    shootController* shooter = nullptr;
};

}  // namespace game_test
