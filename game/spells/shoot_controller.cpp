/*
 * Turns three process-wide events into delayed shots. A released spell stores its kind and damage
 * rate, then a routine aims a ray, applies the hit and launches the effect. An obstacle answer
 * casts straight ahead of the camera, and a custom-enemy answer picks its target from Enemies
 * without a ray cast. Entering a platform's stopper binds Enemies and Obsticles to that platform,
 * so aiming follows the stopper entered last. The spell and rate are members shared by all shots,
 * not copies kept with each one, and the effects come from the vfx_core that Start looks up.
 */
#include "game/spells/shoot_controller.h"

#include <charconv>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/enemy_contracts.h"
#include "game/combat/enemy_shielded.h"
#include "game/level/custom_obsticle.h"
#include "game/level/obsticles.h"
#include "game/level/platform_manager.h"
#include "game/spells/detect_enemy.h"
#include "game/spells/example_gesture_handler.h"
#include "game/spells/pattern_extension.h"
#include "game/spells/vfx_core.h"

void shootController::describe(engine::TypeBuilder<shootController>& t) {
    t.field("DebugVisualization", &shootController::DebugVisualization)
        .field("mask", &shootController::mask)
        .field("maskPatternObsticle", &shootController::maskPatternObsticle)
        .field("Enemies", &shootController::Enemies)
        .field("Obsticles", &shootController::Obsticles)
        .field("vfxCore", &shootController::vfxCore)
        .field("spellDamageRate", &shootController::spellDamageRate)
        .field("selectedSpell", &shootController::selectedSpell)
        .field("animator", &shootController::animator)
        .field("attack", &shootController::attack)
        .field("isUseCustom", &shootController::isUseCustom)
        .field("customFire", &shootController::customFire)
        .field("customLighting", &shootController::customLighting)
        .field("customWater", &shootController::customWater)
        .field("audioSwipePos", &shootController::audioSwipePos)
        .field("maxDistanceCustomObs", &shootController::maxDistanceCustomObs)
        .op("PlaySpellAudio", &shootController::PlaySpellAudio)
        .op("PlayAttackAnimation", &shootController::PlayAttackAnimation)
        .op("CheckCustomObsticle", &shootController::CheckCustomObsticle)
        .op("ExampleGestureHandler_CheckCustomEnemy", &shootController::ExampleGestureHandler_CheckCustomEnemy);
}

namespace {

constexpr float kDefaultAttackDelay = 0.2f;  // the default attack lands this long after the ray
// Lifetime of the copy that UseCustom places in the scene.
constexpr float kCustomEffectSeconds = 2.0f;
// glm::quat takes w first, so this is the identity rotation.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// The shortest decimal text that reads back as the same float (101.3, 51).
std::string shortest(float v) {
    // The shortest form of a float fits easily in 32 characters; should the conversion fail all
    // the same, std::to_string gives six decimals.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

}  // namespace

shootController::shootController() : attack(engine::Animator::StringToHash("attack")) {}

// The guard keeps a repeated enabling from subscribing twice, which would fire two shots for one
// release. The three handlers capture a bare this pointer, so OnDisable has to remove them by the
// tokens stored here.
void shootController::OnEnable() {
    if (subscribed_) return;
    releaseToken_ = PatternExtension::UserTapped.subscribe([this](float rate, SpellType s) { OnRelease(rate, s); });
    obsticleToken_ = ExampleGestureHandler::CheckCustomObsticle.subscribe(
        [this](const std::string& id) { CheckCustomObsticle(id); });
    enemyToken_ =
        ExampleGestureHandler::CheckCustomEnemy.subscribe([this] { ExampleGestureHandler_CheckCustomEnemy(); });
    subscribed_ = true;
}

void shootController::OnDisable() {
    if (!subscribed_) return;
    PatternExtension::UserTapped.unsubscribe(releaseToken_);
    ExampleGestureHandler::CheckCustomObsticle.unsubscribe(obsticleToken_);
    ExampleGestureHandler::CheckCustomEnemy.unsubscribe(enemyToken_);
    subscribed_ = false;
}

void shootController::Start() {
    auto* tagged = engine().FindWithTag("VfxCore");
    auto* core = tagged ? tagged->GetComponent<vfx_core>() : nullptr;
    // Without a core the shooter still aims and deals damage; the code that needs the core tests
    // for it and leaves out the effects.
    if (core)
        vfxCore = core->ref<vfx_core>();
    else
        LogError("shootController: no object tagged \"VfxCore\" carries a vfx_core; spells show no effects");
    if (auto* a = GetComponent<engine::Animator>()) animator = a->ref<engine::Animator>();
    // Both masks are checked once here, so a misspelt layer name is reported at the start and not
    // at each shot.
    for (const auto* m : {&mask, &maskPatternObsticle}) {
        for (const auto& name : m->unknownNames(engine().layers()))
            LogError("shootController: the layer mask names the unknown layer \"" + name + "\"");
    }
}

// With the debug switch on, a new shot starts in every frame in which the pointer is held, using
// whatever spell and rate are currently stored.
void shootController::Update() {
    if (!DebugVisualization) return;
    auto* input = engine().service<engine::input::Input>();
    if (input && input->pointerHeld()) StartRoutine(ShotRay_To_DetectEnemy(0.8f));
}

void shootController::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag("Stopper")) return;
    auto* platform = other.object().GetComponentInParent<platformManager>(true);
    if (!platform) {
        LogError("shootController: the stopper '" + other.object().name() + "' belongs to no platformManager");
        return;
    }
    // Both lists are bound together so that enemies and obstacles come from the same platform.
    Enemies.bind(*platform, platform->listEnemy);
    Obsticles.bind(*platform, platform->listObsticle);
}

void shootController::OnRelease(float damageRate, SpellType selected) {
    LogInfo("Spell Damage Rate " + shortest(damageRate));
    // Spell and rate are stored before the routine starts, because its opening part already picks
    // the sound from selectedSpell.
    spellDamageRate = damageRate;
    selectedSpell = selected;
    StartRoutine(ShotRay_To_DetectEnemy(kShotDelay));
}

void shootController::PlayAttackAnimation() {
    if (auto* a = animator.get()) a->SetTrigger(attack);
}

int shootController::layer(std::string_view name) const { return engine().layers().index(name); }

// The direction starts as the camera's forward and is replaced by better targets in turn. The
// first shielded enemy is preferred to an unshielded one listed earlier: with a plain enemy first
// and a shielded one second, the shot goes to the second. Returns false, leaving the ray
// untouched, only when there is no main camera.
bool shootController::AimShot(engine::CameraRay& ray) const {
    auto* camera = engine::Camera::main(engine());
    if (!camera) {
        LogError("shootController: there is no main camera to shoot from");
        return false;
    }
    const glm::vec3 origin = camera->position();
    glm::vec3 direction = camera->forward();
    if (!Enemies.empty()) {
        engine::SceneObject* target = nullptr;
        for (const auto& r : Enemies.get()) {
            if (auto* o = r.get(); o && o->GetComponent<EnemyShielded>()) {
                target = o;
                break;
            }
        }
        if (!target) target = Enemies.first();
        if (target) {
            // A missing HitPoint is logged but not fatal; the shot then goes to the enemy's own
            // position.
            const auto* hitPoint = target->child("HitPoint");
            if (!hitPoint) LogError("shootController: the enemy '" + target->name() + "' has no child \"HitPoint\"");
            direction = (hitPoint ? hitPoint->transform().position() : target->transform().position()) - origin;
        }
    }
    // Tested after the enemies so that an obstacle overrides them for Move. With no obstacle left,
    // Move keeps the direction already chosen.
    if (selectedSpell == SpellType::Move) {
        if (auto* obstacle = Obsticles.first()) direction = obstacle->transform().position() - origin;
    }
    // The direction is scaled to length 1 because ShowGenericAttack multiplies it by the impulse,
    // so near and far targets get equally fast projectiles. An offset of (0, 3, 4) has length 5
    // and becomes (0, 0.6, 0.8).
    const float length = glm::length(direction);
    // A target at the camera itself gives no direction: the shot goes straight ahead.
    ray = {origin, length > 1e-6f ? direction / length : camera->forward()};
    return true;
}

// Applies the shot to the one object the ray reports, by that object's layer. It returns nothing,
// so a miss or an ineffective spell does not stop the caller from showing the effect.
void shootController::ResolveShot(const engine::CameraRay& ray) {
    auto* physics = engine().service<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    if (!physics || !physics->Raycast(ray.origin, ray.direction, kShotReach, mask.value(engine().layers()), hit))
        return;
    engine::SceneObject& c = *hit.object;
    const int l = c.layer();
    if (l == layer("PatternObsticles")) {
        auto* obstacle = c.GetComponent<ICustomObsticle>();
        // Water on a FireWall is only logged. A shot damages no pattern obstacle here; those are
        // answered through DelaySomeObsticle.
        if (obstacle && obstacle->ObsticleName() == "FireWall" && selectedSpell == SpellType::Water) {
            LogInfo("Damage: Not Apply Becasue Hit to Fire Pattern Obsticles ");
            return;
        }
    }
    if (l == layer("Enemy")) {
        const char* by = nullptr;
        switch (selectedSpell) {
            case SpellType::DefaultAttack:
                by = "Default";
                break;
            case SpellType::Lighting:
                by = "Lighting";
                break;
            case SpellType::Water:
                by = "Water";
                break;
            case SpellType::Fire:
                by = "Fire";
                break;
            default:
                return;  // None and Move damage no enemy
        }
        auto* enemy = c.GetComponent<IEnemy>();
        if (!enemy) {
            LogError("shootController: '" + c.name() + "' on the layer \"Enemy\" carries no enemy");
            return;
        }
        LogInfo(std::string("Damage: Enemy Damage By ") + by);
        // The overload with a delay returns a routine, so it has to go through StartRoutine, while
        // the other spells apply their damage by a direct call.
        if (selectedSpell == SpellType::DefaultAttack)
            StartRoutine(enemy->TakeDamge(spellDamageRate, kDefaultAttackDelay));
        else
            enemy->TakeDamge(spellDamageRate);
        return;
    }
    if (l == layer("Obsticles")) {
        LogInfo("Obsticles Hitted");
        // The first outstanding obstacle goes, whichever one the ray met.
        if (selectedSpell != SpellType::Move) return;
        // AimShot aims Move at this same first entry, so the ray and the push are normally meant
        // for one obstacle.
        if (auto* first = Obsticles.first()) {
            if (auto* pushed = first->GetComponent<obsticles>())
                pushed->ApplyRandomForce();
            else
                LogError("shootController: the obstacle '" + first->name() + "' carries no obsticles");
        }
    }
}

// Animation and sound start at once; aiming waits for the delay, so the ray uses the camera and
// target positions of that later moment. Damage is settled before any effect is chosen, and
// without a camera neither happens.
engine::Routine shootController::ShotRay_To_DetectEnemy(float delay) {
    PlayAttackAnimation();
    PlaySpellAudio();
    co_await engine::Seconds{delay};
    // From here on the shot reads the shooter's spell and rate as they are now: a later release
    // before this point turns this shot into the later spell.
    engine::CameraRay ray;
    if (!AimShot(ray)) co_return;
    ResolveShot(ray);

    ISpell* module = nullptr;
    auto* core = vfxCore.get();
    switch (selectedSpell) {
        case SpellType::DefaultAttack:
            if (core) module = &core->_defaultSpellModule;
            break;
        case SpellType::Lighting:
            // The hit is already resolved, so a custom effect replaces only the standard start
            // effect and projectile, not the damage.
            if (UseCustom(customLighting)) co_return;
            if (core) module = &core->_LigintingSpellModule;
            break;
        case SpellType::Water:
            if (UseCustom(customWater)) co_return;
            if (core) module = &core->_WaterSpellModule;
            break;
        case SpellType::Fire:
            if (UseCustom(customFire)) co_return;
            if (core) module = &core->_FireSpellModule;
            break;
        default:
            co_return;  // None, Move and Custom show no effect
    }
    // The module is still null when there is no core, and the shot then ends without effects.
    if (!module) co_return;
    showStartEffect(*module, ray.origin);
    ShowGenericAttack(ray, *module);
}

void shootController::showStartEffect(const ISpell& module, const glm::vec3& at) {
    if (auto* start = module.Get_Spell().Start.get()) engine().Instantiate(*start, at, kNoRotation);
}

// Launches the module's projectile from the ray's origin. The DetectEnemy on it is given its
// module before the push, so the projectile does not set off without it. A projectile lacking that
// component is logged but still flies.
void shootController::ShowGenericAttack(const engine::CameraRay& ray, ISpell& module) {
    auto* projectile = module.Get_Spell().Projectile.get();
    auto* core = vfxCore.get();
    if (!projectile || !core) {
        LogError("shootController: the spell module has no Projectile to launch");
        return;
    }
    engine::SceneObject& p = engine().Instantiate(*projectile, ray.origin, kNoRotation);
    if (auto* detect = p.GetComponent<DetectEnemy>())
        detect->core = core->module(module);
    else
        LogError("shootController: the projectile '" + p.name() + "' carries no DetectEnemy");
    // The body is added to the new instance here because the impulse on the next line needs one.
    auto& body = p.AddComponent<engine::RigidBody>();
    body.AddForce(ray.direction * kProjectileImpulse, engine::ForceMode::Impulse);
    module.Setspellinstnce(p);
}

// True tells the caller that a custom object has taken the place of the standard effect or sound.
// False, when the switch is off or the slot is empty, means the caller carries on with the module.
bool shootController::UseCustom(const engine::Ref<engine::SceneObject>& obj) {
    auto* original = obj.get();
    if (!isUseCustom || !original) return false;
    engine::SceneObject& copy =
        engine().Instantiate(*original, original->transform().position(), original->transform().rotation());
    // The copy is switched on explicitly, so the original can sit inactive in the scene as a
    // template.
    copy.SetActive(true);
    engine().Destroy(copy, kCustomEffectSeconds);
    return true;
}

// One AudioSource serves all spells, so each new sound takes over its clip.
void shootController::play(const engine::AudioClip& clip) {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) {
        LogError("shootController: '" + object().name() + "' has no AudioSource to play spells with");
        return;
    }
    source->clip = clip;
    source->Play();
}

// The default case covers None and Custom as well as DefaultAttack, so they share the default
// module's sound. Move has its own clip and needs no core. A spell whose custom object is in use
// plays nothing from here.
void shootController::PlaySpellAudio() {
    auto* core = vfxCore.get();
    const ISpell* module = nullptr;
    switch (selectedSpell) {
        case SpellType::Lighting:
            if (UseCustom(customLighting)) return;
            if (core) module = &core->_LigintingSpellModule;
            break;
        case SpellType::Water:
            if (UseCustom(customWater)) return;
            if (core) module = &core->_WaterSpellModule;
            break;
        case SpellType::Fire:
            if (UseCustom(customFire)) return;
            if (core) module = &core->_FireSpellModule;
            break;
        case SpellType::Move:
            play(audioSwipePos);
            return;
        default:
            if (core) module = &core->_defaultSpellModule;
            break;
    }
    if (module) play(module->Get_Spell().effectSound);
}

void shootController::CheckCustomObsticle(std::string patternID) {
    StartRoutine(DelaySomeObsticle(kShotDelay, std::move(patternID)));
}

// The id is taken by value because the routine outlives the event call: a reference would have to
// stay valid through the whole wait.
engine::Routine shootController::DelaySomeObsticle(float delay, std::string patternID) {
    PlayAttackAnimation();
    co_await engine::Seconds{delay};
    auto* camera = engine::Camera::main(engine());
    auto* physics = engine().service<engine::PhysicsWorld>();
    if (!camera || !physics) co_return;
    // This ray ignores the Enemies and Obsticles lists; the player must face the obstacle when the
    // delay ends.
    const engine::CameraRay ray{camera->position(), camera->forward()};
    engine::RaycastHit hit;
    if (!physics->Raycast(ray.origin, ray.direction, maxDistanceCustomObs, maskPatternObsticle.value(engine().layers()),
                          hit))
        co_return;
    // The id is passed on without being compared here. An object without the component is logged,
    // yet the projectile is still launched at it; only a ray that meets nothing ends the routine
    // without one.
    if (auto* obstacle = hit.object->GetComponent<ICustomObsticle>())
        obstacle->SpellCompleted(patternID);
    else
        LogError("shootController: '" + hit.object->name() + "' carries no gesture-locked obstacle");
    if (auto* core = vfxCore.get()) {
        showStartEffect(core->_defaultSpellModule, ray.origin);
        ShowGenericAttack(ray, core->_defaultSpellModule);
    }
    LogInfo("Custom Obsticles Hitted");
}

void shootController::ExampleGestureHandler_CheckCustomEnemy() { StartRoutine(DelaySomeCustomEnemy(kShotDelay)); }

engine::Routine shootController::DelaySomeCustomEnemy(float delay) {
    PlayAttackAnimation();
    PlaySpellAudio();
    co_await engine::Seconds{delay};
    // The search comes after the wait, so it works on the list as it is then. The first enemy that
    // both has IEnemyCustom and reports isUseCustom is taken; with none, only the animation and
    // sound have played.
    engine::SceneObject* target = nullptr;
    for (const auto& r : Enemies.get()) {
        auto* o = r.get();
        auto* custom = o ? o->GetComponent<IEnemyCustom>() : nullptr;
        if (custom && custom->isUseCustom()) {
            target = o;
            break;
        }
    }
    if (!target) co_return;
    // Its death takes it off the platform's list, which Enemies reads: nothing iterates it now.
    target->GetComponent<IEnemyCustom>()->DeathBySpell();
    auto* camera = engine::Camera::main(engine());
    if (!camera) co_return;
    const auto* hitPoint = target->child("HitPoint");
    const glm::vec3 origin = camera->position();
    const glm::vec3 to = hitPoint ? hitPoint->transform().position() : target->transform().position();
    const float length = glm::length(to - origin);
    // As in AimShot, a target at the camera itself would mean dividing by zero, so the camera's
    // forward stands in.
    const engine::CameraRay ray{origin, length > 1e-6f ? (to - origin) / length : camera->forward()};
    // The projectile is for show: the enemy's death has already been requested, and the default
    // module is used whatever spell is selected.
    if (auto* core = vfxCore.get()) {
        showStartEffect(core->_defaultSpellModule, ray.origin);
        ShowGenericAttack(ray, core->_defaultSpellModule);
    }
    LogInfo("Custom Enemy Hitted");
}
