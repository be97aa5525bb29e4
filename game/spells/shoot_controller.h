#pragma once
// The shooter on the player: it turns a released spell into an attack. It plays the attack
// animation and the spell's sound, waits 0.3 s, aims at the current platform's enemy (a shielded
// one first), casts one ray from the camera that decides what is hit and how, and shows the
// spell's start effect and projectile. It also answers the obstacle and custom-enemy figures, and
// takes each platform's enemy and obstacle lists when the player enters its stopper.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/physics/layer_mask.h"
#include "game/level/object_list_ref.h"
#include "game/spells/spell_type.h"

namespace engine {
class Animator;
}
class vfx_core;
class ISpell;

class shootController : public engine::Component {
public:
    static void describe(engine::TypeBuilder<shootController>& t);
    shootController();

    bool DebugVisualization = false;
    engine::LayerMask mask;
    engine::LayerMask maskPatternObsticle;
    // The current platform's own lists, read live.
    ObjectListRef Enemies;
    ObjectListRef Obsticles;
    bool isUseCustom = false;
    engine::Ref<engine::SceneObject> customFire;
    engine::Ref<engine::SceneObject> customLighting;
    engine::Ref<engine::SceneObject> customWater;
    engine::AudioClip audioSwipePos;

    static constexpr float kShotDelay = 0.3f;
    static constexpr float kShotReach = 200.0f;
    static constexpr float kProjectileImpulse = 50.0f;

    engine::Routine ShotRay_To_DetectEnemy(float delay);
    void PlaySpellAudio();
    void PlayAttackAnimation();

    // The shot's ray: from the main camera towards the chosen target. False without a camera.
    bool AimShot(engine::CameraRay& ray) const;
    // Casts the shot's ray and applies the hit's result by the table of spells and layers.
    void ResolveShot(const engine::CameraRay& ray);

    [[nodiscard]] SpellType lastSpell() const { return selectedSpell; }
    [[nodiscard]] float lastDamageRate() const { return spellDamageRate; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnRelease(float damageRate, SpellType selected);
    void CheckCustomObsticle(std::string patternID);
    void ExampleGestureHandler_CheckCustomEnemy();
    engine::Routine DelaySomeObsticle(float delay, std::string patternID);
    engine::Routine DelaySomeCustomEnemy(float delay);
    bool UseCustom(const engine::Ref<engine::SceneObject>& obj);
    void ShowGenericAttack(const engine::CameraRay& ray, ISpell& module);
    void showStartEffect(const ISpell& module, const glm::vec3& at);
    void play(const engine::AudioClip& clip);
    [[nodiscard]] int layer(std::string_view name) const;

    engine::Ref<vfx_core> vfxCore;
    float spellDamageRate = 10.0f;
    SpellType selectedSpell = SpellType::None;
    engine::Ref<engine::Animator> animator;
    int32_t attack = 0;
    float maxDistanceCustomObs = 20.0f;

    engine::EventToken releaseToken_ = 0;
    engine::EventToken obsticleToken_ = 0;
    engine::EventToken enemyToken_ = 0;
    bool subscribed_ = false;
};
