/*
 * The walker moves along the level path by switching its path follower on and off together with
 * the walk animation. A start-up routine binds the manager, path and animator, holds the walker
 * still and waits for the stored tap flag before the first move. After that, trigger tags drive
 * it: a stopper halts it until something such as a cleared platform calls movePlayer, a jumper
 * pauses the walk animation, and the level end runs the completion sequence.
 */
#include "game/level/player_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/path/path_follower.h"
#include "engine/path/spline_path.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"

void playerController::describe(engine::TypeBuilder<playerController>& t) {
    t.field("DebugMoveAgain", &playerController::DebugMoveAgain)
        .field("DebugJumpUp", &playerController::DebugJumpUp)
        .field("jumpdownTiming", &playerController::jumpdownTiming)
        .op("movePlayer", &playerController::movePlayer)
        .op("StopPlayer", &playerController::StopPlayer)
        .op("jumpDown", &playerController::jumpDown)
        .field("computer", &playerController::computer)
        .field("follower", &playerController::follower)
        .field("manager", &playerController::manager)
        .field("animator", &playerController::animator)
        .field("walk", &playerController::walk);
}

// Hashed before Start, so movePlayer and StopPlayer have the parameter id when the start-up
// routine calls them.
void playerController::Awake() { walk = engine::Animator::StringToHash("walk"); }

void playerController::Start() { StartRoutine(StartUp()); }

void playerController::movePlayer() {
    if (auto* f = follower.get()) f->follow = true;
    if (auto* a = animator.get()) a->SetBool(walk, true);
}

void playerController::StopPlayer() {
    if (auto* f = follower.get()) f->follow = false;
    if (auto* a = animator.get()) a->SetBool(walk, false);
}

engine::Routine playerController::StartUp() {
    // Lets the other components finish starting before the manager and its references are read.
    co_await engine::EndOfFrame{};
    manager = GameManager::instance;
    GameManager* gm = manager.get();
    if (!gm) {
        LogError("playerController: no game manager in this scene");
        co_return;
    }
    auto* tap = gm->btn_tapToPlay.get();
    if (tap) tap->object().SetActive(true);
    if (auto* f = GetComponent<engine::PathFollower>()) follower = f->ref<engine::PathFollower>();
    auto* lmObject = gm->levelManager.get();
    auto* lm = lmObject ? lmObject->GetComponent<LevelManager>() : nullptr;
    if (lm) computer = lm->computer;
    if (auto* f = follower.get(); f && computer.get())
        f->SetPath(*computer.get());
    else
        LogError("playerController: the walker has no path follower or the level has no path");
    if (auto* a = GetComponent<engine::Animator>()) animator = a->ref<engine::Animator>();
    // Has to follow the lookups above, since StopPlayer does nothing through empty references.
    StopPlayer();
    for (;;) {
        // Checked once a frame; a value already set on the first pass starts the walk without a
        // tap in this scene.
        if (engine().prefs().GetInt(pref_tapToPlay, 0) != 0) {
            if (auto* t = gm->btn_tapToPlay.get()) t->object().SetActive(false);
            movePlayer();
            co_return;
        }
        co_await engine::EndOfFrame{};
    }
}

void playerController::OnTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == "Stopper") {
        LogInfo("Stop Moving Player");
        StopPlayer();
    } else if (tag == "GameEnd") {
        StartRoutine(LevelComplete());
    } else if (tag == "Jumper") {
        LogInfo("Jumped Player");
        JumpPlayer();
    }
}

void playerController::JumpPlayer() {
    if (auto* a = animator.get()) a->SetBool(walk, false);
    if (auto* f = follower.get()) f->speed = 12.0f;
    // The follower keeps following during the jump; just the walk animation is off until jumpDown
    // runs after jumpdownTiming.
    Invoke("jumpDown", jumpdownTiming);
}

void playerController::jumpDown() {
    if (auto* f = follower.get()) f->speed = 12.0f;
    if (auto* a = animator.get()) a->SetBool(walk, true);
}

engine::Routine playerController::LevelComplete() {
    StopPlayer();
    GameManager* gm = manager.get();
    if (gm) {
        auto play = [](const engine::Ref<engine::SceneObject>& o, const char* state) {
            if (auto* obj = o.get())
                if (auto* a = obj->GetComponent<engine::Animator>()) a->Play(state);
        };
        play(gm->book, "Book Open");
        play(gm->fx, "FX On");
    }
    co_await engine::Seconds{3.0f};
    // Read again because the manager may have gone during the three-second wait, in which case
    // nothing more is done.
    gm = manager.get();
    if (!gm) co_return;
    gm->VibrateMobile();
    if (auto* win = gm->GameWin.get()) win->SetActive(true);
    // Set ahead of LevelCompleteEvent, so whatever that runs finds the level marked complete.
    gm->LevelComplete = true;
    if (auto* ui = gm->gameUI.get()) ui->SetActive(false);
    if (auto* ui = gm->gamePlayerUI.get()) ui->SetActive(false);
    gm->DefaultAnalyticeLevelComplete();
    gm->LevelCompleteEvent();
}
