/*
 * Plays the dragon through hashed animator triggers and adds a timed step to two of them. Update
 * sends the attack trigger; Attack then runs the flame routine, which returns the animator to idle
 * when it ends. An immediate hit sends the death trigger and schedules DisableAnimator under the
 * name registered in describe.
 */
#include "game/combat/enemy_dragon.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"

void EnemyDragon::describe(engine::TypeBuilder<EnemyDragon>& t) {
    t.field("Fire", &EnemyDragon::Fire)
        .field("Flame", &EnemyDragon::Flame)
        .field("anim_die", &EnemyDragon::anim_die)
        .field("anim_idle", &EnemyDragon::anim_idle)
        .field("anim_attack", &EnemyDragon::anim_attack)
        .field("animator", &EnemyDragon::animator)
        .op("Attack", &EnemyDragon::Attack)
        .op("DisableAnimator", &EnemyDragon::DisableAnimator);
}

EnemyDragon::EnemyDragon()
    : anim_die(engine::Animator::StringToHash("die")),
      anim_idle(engine::Animator::StringToHash("idle")),
      anim_attack(engine::Animator::StringToHash("attack")) {}

void EnemyDragon::Start() {
    if (auto* a = GetComponentInChildren<engine::Animator>()) animator = a->ref<engine::Animator>();
}

void EnemyDragon::trigger(int32_t id) {
    if (auto* a = animator.get()) a->SetTrigger(id);
}

void EnemyDragon::Update() {
    auto* input = engine().service<engine::input::Input>();
    const bool space = input && input->keyWentDown(engine::input::Key::Space);
    if (Fire || space) {
        trigger(anim_attack);
        // Clearing the flag here makes one setting of Fire give one attack instead of one per
        // frame.
        Fire = false;
    }
}

void EnemyDragon::Attack() { StartRoutine(Breathe()); }

engine::Routine EnemyDragon::Breathe() {
    if (auto* f = Flame.get()) f->SetActive(true);
    co_await engine::Seconds{kFlameSeconds};
    // Looked up again after the wait, since the flame object may have been destroyed during that
    // second.
    if (auto* f = Flame.get()) f->SetActive(false);
    trigger(anim_idle);
}

void EnemyDragon::TakeDamge(float) {
    trigger(anim_die);
    // The first hit's timer stands: a second hit at 1.0 s sends the trigger again, but the freeze
    // still comes at 1.7 s, not 2.7 s.
    if (!IsInvoking("DisableAnimator")) Invoke("DisableAnimator", kFreezeAfter);
}

void EnemyDragon::DisableAnimator() {
    if (auto* a = animator.get()) a->setEnabled(false);
}

engine::Routine EnemyDragon::TakeDamge(float, float) { co_await engine::EndOfFrame{}; }
