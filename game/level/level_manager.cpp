#include "game/level/level_manager.h"

#include "engine/nav/nav_surface.h"
#include "game/level/game_manager.h"
#include "game/level/player_controller.h"

void LevelManager::Start() {
    manager = GameManager::instance;
    auto* gm = manager.get();
    auto* p = gm ? gm->player.get() : nullptr;
    if (!p) {
        LogError("LevelManager: the game manager names no player");
        return;
    }
    if (auto* pc = p->GetComponent<playerController>()) _playerController = pc->ref<playerController>();
}

void bakeArea::Start() {
    if (floorStartUp) BakeFloorArea();
}

void bakeArea::BakeFloorArea() {
    isBakeArea = true;
    auto* s = GetComponent<engine::NavSurface>();
    if (!s) {
        LogError("bakeArea: '" + object().name() + "' has no navigation surface");
        return;
    }
    surface = s->ref<engine::Component>();
    s->Build();
}
