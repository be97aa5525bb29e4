/*
 * Runs one enemy from waiting, through walking, to a repeating attack and then death. Start
 * launches Approach, which looks up the references, waits on the level and the distance, and
 * finishes by firing the first attack trigger. After that no loop drives the attacks: Attack
 * schedules ReAttack, whose animation trigger leads back to Attack. Both forms of TakeDamge feed
 * healthSystem, whose callback leads through checkDeath to Death. The references are shared by
 * these paths and tested before use, since what they point to may be gone.
 */
#include "game/combat/enemy.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/slider.h"
#include "game/combat/enemy_parts.h"
#include "game/combat/player_health.h"
#include "game/level/game_manager.h"
#include "game/level/platform_manager.h"

// The last two ops bind to the small wrappers that hand the coroutine to StartRoutine, not to the
// coroutines themselves. "MoveTowardsPlayer" and "ReAttack" are also the names given to Invoke
// below, so the texts must stay the same in both places.
void Enemy::describe(engine::TypeBuilder<Enemy>& t) {
    t.field("debugReduceHealth", &Enemy::debugReduceHealth)
        .field("debugMoveToPlayer", &Enemy::debugMoveToPlayer)
        .field("healthSystem", &Enemy::healthSystem)
        .field("useCustomSpell", &Enemy::useCustomSpell)
        .field("CustomSpellImage", &Enemy::CustomSpellImage)
        .field("sld_Power", &Enemy::sld_Power)
        .field("RemaingPlayerdistance", &Enemy::RemaingPlayerdistance)
        .field("_platformManager", &Enemy::_platformManager)
        .field("gameManager", &Enemy::gameManager)
        .field("player", &Enemy::player)
        .field("agent", &Enemy::agent)
        .field("animator", &Enemy::animator)
        .field("anim_hit", &Enemy::anim_hit)
        .field("anim_walk", &Enemy::anim_walk)
        .field("anim_idle", &Enemy::anim_idle)
        .field("anim_attack", &Enemy::anim_attack)
        .op("Attack", &Enemy::Attack)
        .op("DeathBySpell", &Enemy::DeathBySpell)
        .op("MoveTowardsPlayer", &Enemy::MoveTowardsPlayer)
        .op("ReAttack", &Enemy::ReAttack)
        .op("CheckForLevelFailed", &Enemy::startFailureWatch)
        .op("CheckForLevelRevive", &Enemy::startReviveWatch);
}

namespace {
constexpr float kFarHitDistance = 5.0f;
constexpr float kFarHitBarSeconds = 0.4f;
constexpr float kBarSeconds = 0.2f;
constexpr float kWalkAfter = 1.0f;
// Pause in seconds between halting in front of the player and the first attack.
constexpr float kAttackAfter = 2.0f;
constexpr float kRemoveAfter = 5.0f;
}  // namespace

Enemy::Enemy()
    : anim_hit(engine::Animator::StringToHash("hit")),
      anim_walk(engine::Animator::StringToHash("walk")),
      anim_idle(engine::Animator::StringToHash("idle")),
      anim_attack(engine::Animator::StringToHash("attack")) {}

void Enemy::Awake() {
    if (auto* image = CustomSpellImage.get()) image->SetActive(useCustomSpell);
}

void Enemy::Start() { StartRoutine(Approach()); }

// The debug flags work as one-shot buttons, cleared once served. Since TakeDamge stores its rate
// in healthSystem, debugReduceHealth repeats the strength of the last hit.
void Enemy::Update() {
    if (debugReduceHealth) {
        TakeDamge(healthSystem.damageRate);
        debugReduceHealth = false;
    }
    if (debugMoveToPlayer) {
        MoveTowardsPlayer();
        debugMoveToPlayer = false;
    }
}

void Enemy::trigger(int32_t id) {
    if (auto* a = animator.get()) a->SetTrigger(id);
}

// With the player gone the last distance stays, so the loops in Approach go on waiting on that old
// value.
void Enemy::measure() {
    if (auto* p = player.get()) RemaingPlayerdistance = enemy_parts::distance(object(), *p);
}

engine::Routine Enemy::Approach() {
    healthSystem.currentHealth = healthSystem.totalHealth;
    if (auto* a = GetComponentInChildren<engine::Animator>()) animator = a->ref<engine::Animator>();
    gameManager = GameManager::instance;
    if (auto* a = GetComponent<engine::NavAgent>()) agent = a->ref<engine::NavAgent>();
    if (auto* p = enemy_parts::findPlayer(*this)) player = p->ref();
    _platformManager = enemy_parts::findPlatform(*this);
    // A start value beyond both thresholds makes the first loop measure at least once, whatever
    // distance was loaded into the field.
    RemaingPlayerdistance = 1000.0f;
    if (!gameManager) {
        LogError("Enemy: '" + object().name() + "' found no game manager; it stays where it stands");
        co_return;
    }
    if (!player) co_return;

    while (!gameManager->LevelStarted) co_await engine::EndOfFrame{};
    while (RemaingPlayerdistance > kWakeDistance) {
        measure();
        co_await engine::EndOfFrame{};
    }
    // The walk begins one second later, while the loop below is already measuring.
    Invoke("MoveTowardsPlayer", kWalkAfter);
    // The test reads the previous pass's measure, so the walk ends one frame after reaching 8.
    while (RemaingPlayerdistance > kAttackDistance) {
        measure();
        // Testing isStopped means the idle and walk triggers fire only when the pause state
        // changes, not on every frame. Once the level has failed, the agent is neither stopped nor
        // resumed here.
        if (auto* gm = gameManager.get(); gm && !gm->LevelFailed) {
            auto* a = agent.get();
            if (gm->LevelPaused && a && !a->isStopped) {
                a->Stop();
                trigger(anim_idle);
            } else if (!gm->LevelPaused && a && a->isStopped) {
                a->Resume();
                trigger(anim_walk);
            }
        }
        co_await engine::EndOfFrame{};
    }
    if (auto* a = agent.get()) a->Stop();
    trigger(anim_idle);
    co_await engine::Seconds{kAttackAfter};
    trigger(anim_attack);
    startFailureWatch();
}

void Enemy::MoveTowardsPlayer() {
    trigger(anim_walk);
    auto* a = agent.get();
    auto* p = player.get();
    // Set once: the agent is not told again when the player moves on.
    if (a && p) (void)a->SetDestination(p->transform().position());
}

// One turn of the cycle: hurt the player, go idle, and come back through ReAttack after 3 s. The
// next turn is scheduled even when no player is found.
void Enemy::Attack() {
    if (auto* p = player.get()) {
        if (auto* health = enemy_parts::healthOf(*this, *p)) health->TakeDamge(kPlayerDamage);
    }
    trigger(anim_idle);
    Invoke("ReAttack", kReAttackSeconds);
}

void Enemy::ReAttack() { trigger(anim_attack); }

// Polls once a frame and acts a single time, then ends; the watch has to be started again to catch
// a later failure. It also ends quietly if the game manager disappears.
engine::Routine Enemy::CheckForLevelFailed() {
    while (true) {
        auto* gm = gameManager.get();
        if (!gm) co_return;
        if (gm->LevelFailed) break;
        co_await engine::EndOfFrame{};
    }
    trigger(anim_idle);
    if (auto* a = agent.get()) a->Stop();
    // A golem freezes where it stands; its attack cycle ends with its animation.
    if (object().name().find("Golem") != std::string::npos) {
        if (auto* a = animator.get()) a->setEnabled(false);
    }
}

engine::Routine Enemy::CheckForLevelRevive() {
    while (true) {
        auto* gm = gameManager.get();
        if (!gm) co_return;
        if (!gm->LevelFailed) break;
        co_await engine::EndOfFrame{};
    }
    trigger(anim_attack);
    startFailureWatch();
}

// Beyond 5 units the hit animation plays and the bar takes 0.4 s; at 6 units the enemy flinches,
// at 4 it does not and the bar takes 0.2 s. A missing player counts as near.
void Enemy::TakeDamge(float damageRate) {
    healthSystem.damageRate = damageRate;
    float barSeconds = kBarSeconds;
    auto* p = player.get();
    if (p && enemy_parts::distance(*p, object()) > kFarHitDistance) {
        trigger(anim_hit);
        barSeconds = kFarHitBarSeconds;
    }
    // The callback holds a Ref instead of this, so if it runs after the enemy is gone it does
    // nothing.
    healthSystem.UpdateHealth(
        sld_Power.get(),
        [self = ref<Enemy>()] {
            if (auto* e = self.get()) e->checkDeath();
        },
        barSeconds);
}

engine::Routine Enemy::TakeDamge(float damageRate, float delayDamage) {
    // Run by the caller's component: this enemy may be gone when the wait ends.
    auto self = ref<Enemy>();
    // The flinch comes at once, whatever the distance, and the health drops only after the delay.
    trigger(anim_hit);
    co_await engine::Seconds{delayDamage};
    if (!self) co_return;
    healthSystem.damageRate = damageRate;
    healthSystem.UpdateHealth(
        sld_Power.get(),
        [self] {
            if (auto* e = self.get()) e->checkDeath();
        },
        kBarSeconds);
}

// A custom-spell enemy ignores its health here and dies through DeathBySpell. For the others the
// test is strict: a health of exactly 0 is still alive.
void Enemy::checkDeath() {
    if (useCustomSpell) {
        LogInfo("you are using Custom Spell for this enemy");
        return;
    }
    if (healthSystem.currentHealth < 0.0f) Death();
}

void Enemy::DeathBySpell() {
    if (auto* image = CustomSpellImage.get()) image->SetActive(false);
    Death();
}

// Removal is only scheduled first, so the remaining steps work on an object that stands for 5 more
// seconds. The animator is switched off before the ragdoll is released, so that the two do not
// both pose the body.
void Enemy::Death() {
    engine().Destroy(object(), kRemoveAfter);
    if (!_platformManager) _platformManager = enemy_parts::findPlatform(*this);
    if (auto* p = _platformManager.get()) p->RemoveEnemies(object());
    if (auto* c = GetComponent<engine::Collider>()) c->setEnabled(false);
    if (auto* a = animator.get()) a->setEnabled(false);
    enemy_parts::releaseRagdoll(*this);
    if (auto* a = agent.get()) {
        a->Stop();
        engine().Destroy(*a);
        // Clearing the reference makes later checks of agent, in Approach or the failure watch,
        // skip the destroyed component.
        agent.reset();
    }
    LogInfo("Enemy Deid");
}
