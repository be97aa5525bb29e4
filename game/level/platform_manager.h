#pragma once
// A platform of a level: the enemies and obstacles the player must get rid of before the walk
// goes on. The moment its last one is reported gone, it tells the walker to walk on.

#include <vector>

#include "engine/core/engine.h"

class LevelManager;
class bakeArea;

class platformManager : public engine::Component {
public:
    static void describe(engine::TypeBuilder<platformManager>& t);

    bool moveNext = false;
    int remaingObsticles = 0;
    engine::Ref<engine::SceneObject> obsticles;
    std::vector<engine::Ref<engine::SceneObject>> listObsticle;
    int remaingPatternObsticles = 0;
    engine::Ref<engine::SceneObject> PatternSpecifice;
    std::vector<engine::Ref<engine::SceneObject>> listPatternObsticle;
    int remaingEnemies = 0;
    engine::Ref<engine::SceneObject> enemies;
    std::vector<engine::Ref<engine::SceneObject>> listEnemy;
    engine::Ref<bakeArea> bakerFloorArea;

    void RemoveEnemies(engine::SceneObject& enem);
    void RemoveObsticle(engine::SceneObject& obs);
    void RemovePatternObsticle(engine::SceneObject& patternObsticle);

    void Start() override;

private:
    void CheckForNextPlatform();
    engine::Ref<LevelManager> levelManager;
};
