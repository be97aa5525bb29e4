/*
 * On start, the level object takes the walker from the player that the running game manager names
 * and keeps it for the platforms to reach through PlayerController(), which gives null until that
 * has happened. A floor component builds its navigation surface, either on start or when asked.
 */
#include "game/level/level_manager.h"

#include "engine/core/type_registry.h"
#include "engine/nav/nav_surface.h"
#include "engine/path/spline_path.h"
#include "game/level/game_manager.h"
#include "game/level/platform_manager.h"
#include "game/level/player_controller.h"

void bakeArea::describe(engine::TypeBuilder<bakeArea>& t) {
    t.field("floorStartUp", &bakeArea::floorStartUp)
        .field("isBakeArea", &bakeArea::isBakeArea)
        .op("BakeFloorArea", &bakeArea::BakeFloorArea)
        .field("surface", &bakeArea::surface);
}

void LevelManager::describe(engine::TypeBuilder<LevelManager>& t) {
    t.field("computer", &LevelManager::computer)
        .field("platformManagers", &LevelManager::platformManagers)
        .field("manager", &LevelManager::manager)
        .field("_playerController", &LevelManager::_playerController);
}

void LevelManager::Start() {
    manager = GameManager::instance;
    auto* gm = manager.get();
    auto* p = gm ? gm->player.get() : nullptr;
    if (!p) {
        LogError("LevelManager: the game manager names no player");
        return;
    }
    // A player without a walker component leaves the reference empty and logs nothing here.
    if (auto* pc = p->GetComponent<playerController>()) _playerController = pc->ref<playerController>();
}

void bakeArea::Start() {
    if (floorStartUp) BakeFloorArea();
}

void bakeArea::BakeFloorArea() {
    // Raised before the lookup, so it records the request even when no surface is found.
    isBakeArea = true;
    auto* s = GetComponent<engine::NavSurface>();
    if (!s) {
        LogError("bakeArea: '" + object().name() + "' has no navigation surface");
        return;
    }
    surface = s->ref<engine::Component>();
    s->Build();
}
