/*
 * Runs a stationary enemy from level start to death. Firing resolves the references, waits for the
 * level and the player's approach, then sets startFiring, which lets Update count towards the next
 * shot. Two routines then take turns, one clearing that flag on failure, the other setting it on
 * revive. The timer only triggers the animation; Attack launches the projectile, whose own
 * component handles contacts. Hits lower the health at once, and the callback of the bar update
 * decides on death.
 */
#include "game/combat/enemy_shooter.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/slider.h"
#include "game/combat/enemy_parts.h"
#include "game/combat/player_health.h"
#include "game/level/game_manager.h"
#include "game/level/platform_manager.h"

void EnemyShooter::describe(engine::TypeBuilder<EnemyShooter>& t) {
    t.field("debugReduceHealth", &EnemyShooter::debugReduceHealth)
        .field("debugShootProject", &EnemyShooter::debugShootProject)
        .field("healthSystem", &EnemyShooter::healthSystem)
        .field("startFiring", &EnemyShooter::startFiring)
        .field("remainingDistance", &EnemyShooter::remainingDistance)
        .field("fireRate", &EnemyShooter::fireRate)
        .field("shootTimer", &EnemyShooter::shootTimer)
        .field("point", &EnemyShooter::point)
        .field("projectile", &EnemyShooter::projectile)
        .field("useCustomSpell", &EnemyShooter::useCustomSpell)
        .field("CustomSpellImage", &EnemyShooter::CustomSpellImage)
        .field("sld_Power", &EnemyShooter::sld_Power)
        .field("player", &EnemyShooter::player)
        .field("_platformManager", &EnemyShooter::_platformManager)
        .field("gameManager", &EnemyShooter::gameManager)
        .field("animator", &EnemyShooter::animator)
        .field("anim_hit", &EnemyShooter::anim_hit)
        .field("anim_shoot", &EnemyShooter::anim_shoot)
        .op("Attack", &EnemyShooter::Attack)
        .op("DeathBySpell", &EnemyShooter::DeathBySpell)
        .op("shootProjectile", &EnemyShooter::shootProjectile)
        .op("CheckForLevelFailed", &EnemyShooter::startFailureWatch)
        .op("CheckForLevelRevive", &EnemyShooter::startReviveWatch);
}

void EnemyShooterProjectile::describe(engine::TypeBuilder<EnemyShooterProjectile>&) {}

namespace {
constexpr float kBarSeconds = 0.2f;
constexpr float kRemoveAfter = 5.0f;
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

EnemyShooter::EnemyShooter()
    : anim_hit(engine::Animator::StringToHash("hit")), anim_shoot(engine::Animator::StringToHash("shoot")) {}

void EnemyShooter::Awake() {
    if (auto* image = CustomSpellImage.get()) image->SetActive(useCustomSpell);
}

void EnemyShooter::Start() { StartRoutine(Firing()); }

void EnemyShooter::trigger(int32_t id) {
    if (auto* a = animator.get()) a->SetTrigger(id);
}

void EnemyShooter::measure() {
    // If the player object is gone, the last distance stands, so Firing's loop goes on waiting
    // when that was above 20.
    if (auto* p = player.get()) remainingDistance = enemy_parts::distance(object(), *p);
}

engine::Routine EnemyShooter::Firing() {
    // Set before the early exits, so an enemy that never fires still has full health to lose.
    healthSystem.currentHealth = healthSystem.totalHealth;
    if (auto* a = GetComponentInChildren<engine::Animator>()) animator = a->ref<engine::Animator>();
    gameManager = GameManager::instance;
    _platformManager = enemy_parts::findPlatform(*this);
    if (auto* p = enemy_parts::findPlayer(*this)) player = p->ref();
    if (!gameManager) {
        LogError("EnemyShooter: '" + object().name() + "' found no game manager; it never fires");
        co_return;
    }
    // findPlayer has already logged the miss, so this exit adds no line of its own.
    if (!player) co_return;

    while (!gameManager->LevelStarted) co_await engine::EndOfFrame{};
    co_await engine::Seconds{kWakeDelay};
    // Measured once before the loop because remainingDistance defaults to 0, which would pass as
    // close enough and end the wait at once.
    measure();
    while (remainingDistance > kWakeDistance) {
        measure();
        co_await engine::EndOfFrame{};
    }
    // The distance is not checked again after this: a player who walks away is still fired at.
    startFiring = true;
    // If the level has failed by now, the watch sees it at its first check and clears startFiring
    // again.
    startFailureWatch();
}

void EnemyShooter::Update() {
    if (debugReduceHealth) {
        TakeDamge(healthSystem.damageRate);
        debugReduceHealth = false;
    }
    if (debugShootProject) {
        shootProjectile();
        debugShootProject = false;
    }
    auto* gm = GameManager::instance.get();
    // Returning here leaves shootTimer untouched, so a pause or a failure holds the count: stopped
    // at 2.0 s, it goes on from 2.0 s.
    if ((gm && gm->LevelPaused) || !startFiring) return;
    // The frame that fires adds no time, and the excess is dropped. With the default 3.3 and
    // frames of 0.5 s, the seventh frame brings the timer to 3.5 and the eighth triggers the shot
    // and sets it back to 0.
    if (shootTimer > fireRate) {
        shootTimer = 0.0f;
        trigger(anim_shoot);
    } else {
        shootTimer += engine().deltaTime();
    }
}

engine::Routine EnemyShooter::CheckForLevelFailed() {
    while (true) {
        auto* gm = gameManager.get();
        // Without a game manager the watch ends and leaves startFiring as it is.
        if (!gm) co_return;
        if (gm->LevelFailed) break;
        co_await engine::EndOfFrame{};
    }
    startFiring = false;
    // This routine ends right after starting its counterpart, which does the same in return, so
    // the pair can alternate through repeated failures and revives.
    startReviveWatch();
}

engine::Routine EnemyShooter::CheckForLevelRevive() {
    while (true) {
        auto* gm = gameManager.get();
        if (!gm) co_return;
        if (!gm->LevelFailed) break;
        co_await engine::EndOfFrame{};
    }
    startFiring = true;
    startFailureWatch();
}

void EnemyShooter::shootProjectile() {
    auto* p = player.get();
    // Covers a shot requested before Firing has filled in the player. The object found serves this
    // shot only and is not stored.
    if (!p) p = enemy_parts::findPlayer(*this);
    auto* muzzle = point.get();
    auto* tpl = projectile.get();
    if (!p || !muzzle || !tpl) {
        // Logged only when there is a player, because findPlayer has reported the other case.
        if (p) LogError("EnemyShooter: '" + object().name() + "' has no muzzle or no projectile to fire");
        return;
    }
    const glm::vec3 target = p->transform().position();
    // The enemy turns before the muzzle is aimed and its position read, since a muzzle attached
    // below it moves with the turn.
    transform().LookAt(target);
    // Aims one unit above the player's position: for a player at (0, 0, 10) the muzzle looks at
    // (0, 1, 10).
    muzzle->transform().LookAt(target + glm::vec3(0.0f, 1.0f, 0.0f));
    auto& shot = engine().Instantiate(*tpl, muzzle->transform().position(), kNoRotation);
    auto& body = shot.AddComponent<engine::RigidBody>();
    // An impulse changes speed by its size divided by the mass, so the launch speed depends on the
    // body: 55 units per second at mass 1, half that at mass 2.
    body.AddForce(muzzle->transform().forward() * kProjectileImpulse, engine::ForceMode::Impulse);
}

void EnemyShooter::TakeDamge(float damageRate) {
    trigger(anim_hit);
    damage(damageRate);
}

engine::Routine EnemyShooter::TakeDamge(float damageRate, float delayDamage) {
    // Run by the caller's component: this enemy may be gone when the wait ends.
    auto self = ref<EnemyShooter>();
    // The hit animation does not wait for the delay; only the loss of health does.
    trigger(anim_hit);
    co_await engine::Seconds{delayDamage};
    if (!self) co_return;
    damage(damageRate);
}

void EnemyShooter::damage(float damageRate) {
    // Stored first because UpdateHealth subtracts the record's own damageRate, not an argument.
    healthSystem.damageRate = damageRate;
    healthSystem.UpdateHealth(
        sld_Power.get(),
        [self = ref<EnemyShooter>()] {
            if (auto* e = self.get()) e->checkDeath();
        },
        kBarSeconds);
}

void EnemyShooter::checkDeath() {
    if (useCustomSpell) {
        LogInfo("you are using Custom Spell for this enemy");
        return;
    }
    // With a bar and a tween service this runs when the tween ends, about 0.2 s after the health
    // was subtracted. Health of exactly 0 does not kill.
    if (healthSystem.currentHealth < 0.0f) Death();
}

void EnemyShooter::DeathBySpell() {
    // Neither the health nor useCustomSpell is tested here: the call itself is the kill.
    if (auto* image = CustomSpellImage.get()) image->SetActive(false);
    Death();
}

void EnemyShooter::Death() {
    engine().Destroy(object(), kRemoveAfter);
    if (auto* c = GetComponent<engine::Collider>()) c->setEnabled(false);
    if (auto* a = animator.get()) a->setEnabled(false);
    enemy_parts::releaseRagdoll(*this);
    // A second search in case Firing found no platform; findPlatform logs if this fails too, so no
    // error branch follows.
    if (!_platformManager) _platformManager = enemy_parts::findPlatform(*this);
    if (auto* p = _platformManager.get()) p->RemoveEnemies(object());
    LogInfo("Enemy Deid");
}

void EnemyShooterProjectile::OnTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.object().tag();
    LogInfo("Enemy: " + tag);
    // Tag and health are both read from the collider's own object, not from its parents, so a
    // player's child collider needs both itself to cause damage.
    if (tag == "Player") {
        LogInfo("Enemy: Hit Player");
        if (auto* health = enemy_parts::healthOf(*this, other.object())) health->TakeDamge(kPlayerDamage);
    } else if (tag == "Obsticles") {
        engine().Destroy(object());
    }
}
