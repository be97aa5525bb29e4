#pragma once
// The level object: holds the level path and, once started, the player's walker, through which
// the platforms resume the walk.

#include <vector>

#include "engine/core/engine.h"

namespace engine {
class SplinePath;
}
class GameManager;
class platformManager;
class playerController;

class LevelManager : public engine::Component {
public:
    static void describe(engine::TypeBuilder<LevelManager>& t);

    engine::Ref<engine::SplinePath> computer;
    std::vector<engine::Ref<platformManager>> platformManagers;

    void Start() override;

    [[nodiscard]] playerController* PlayerController() const { return _playerController.get(); }

private:
    engine::Ref<GameManager> manager;
    engine::Ref<playerController> _playerController;
};

// Builds the walkable navigation area of a floor, on request or when first activated.
class bakeArea : public engine::Component {
public:
    static void describe(engine::TypeBuilder<bakeArea>& t);

    bool floorStartUp = false;
    bool isBakeArea = false;

    void Start() override;
    void BakeFloorArea();

private:
    engine::Ref<engine::Component> surface;
};
