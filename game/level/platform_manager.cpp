/*
 * A platform gathers the children of its three containers into lists on start and keeps a counter
 * beside each list. A removal shrinks one list, rewrites its counter and then checks all three;
 * when they are zero, the walker is reached through the level object and told to move. The check
 * runs only from removals, so a platform that starts with nothing to clear does not set the walker
 * going by itself.
 */
#include "game/level/platform_manager.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "game/level/level_manager.h"
#include "game/level/obsticles.h"
#include "game/level/player_controller.h"

void platformManager::describe(engine::TypeBuilder<platformManager>& t) {
    t.field("moveNext", &platformManager::moveNext)
        .field("remaingObsticles", &platformManager::remaingObsticles)
        .field("obsticles", &platformManager::obsticles)
        .field("listObsticle", &platformManager::listObsticle)
        .field("remaingPatternObsticles", &platformManager::remaingPatternObsticles)
        .field("PatternSpecifice", &platformManager::PatternSpecifice)
        .field("listPatternObsticle", &platformManager::listPatternObsticle)
        .field("remaingEnemies", &platformManager::remaingEnemies)
        .field("enemies", &platformManager::enemies)
        .field("listEnemy", &platformManager::listEnemy)
        .field("bakerFloorArea", &platformManager::bakerFloorArea)
        .field("levelManager", &platformManager::levelManager);
}

namespace {

void appendChildren(const engine::Ref<engine::SceneObject>& container,
                    std::vector<engine::Ref<engine::SceneObject>>& list) {
    auto* c = container.get();
    if (!c) return;
    for (engine::SceneObject* child : c->children()) list.push_back(child->ref());
}

// Removes the first entry naming `o`; an object not in the list leaves it as it is.
void removeFirst(std::vector<engine::Ref<engine::SceneObject>>& list, engine::SceneObject& o) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == &o; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

void platformManager::Start() {
    if (auto* lm = GetComponentInParent<LevelManager>(true)) levelManager = lm->ref<LevelManager>();
    appendChildren(obsticles, listObsticle);
    appendChildren(enemies, listEnemy);
    appendChildren(PatternSpecifice, listPatternObsticle);
    remaingObsticles = static_cast<int>(listObsticle.size());
    remaingEnemies = static_cast<int>(listEnemy.size());
    remaingPatternObsticles = static_cast<int>(listPatternObsticle.size());
}

void platformManager::RemoveEnemies(engine::SceneObject& enem) {
    removeFirst(listEnemy, enem);
    // The counter is taken from the list size, not decremented, so a repeated report cannot skew
    // it: of three enemies, removing the same one twice leaves 2.
    remaingEnemies = static_cast<int>(listEnemy.size());
    CheckForNextPlatform();
}

void platformManager::RemoveObsticle(engine::SceneObject& obs) {
    // The object must still exist here, since a dead reference no longer matches; an obstacle
    // destroyed without a report would keep its entry and hold the platform.
    removeFirst(listObsticle, obs);
    remaingObsticles = static_cast<int>(listObsticle.size());
    CheckForNextPlatform();
}

void platformManager::RemovePatternObsticle(engine::SceneObject& patternObsticle) {
    removeFirst(listPatternObsticle, patternObsticle);
    remaingPatternObsticles = static_cast<int>(listPatternObsticle.size());
    CheckForNextPlatform();
}

void platformManager::CheckForNextPlatform() {
    if (remaingEnemies != 0 || remaingObsticles != 0 || remaingPatternObsticles != 0) return;
    moveNext = true;
    // The walker is fetched at this point, not in Start, because LevelManager fills it in during
    // its own Start, which may come later.
    auto* lm = levelManager.get();
    auto* walker = lm ? lm->PlayerController() : nullptr;
    if (!walker) {
        LogError("platformManager: '" + object().name() + "' has no level walker to move on");
        return;
    }
    walker->movePlayer();
}
