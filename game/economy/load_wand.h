#pragma once
// Shows the selected wand ("SelectedWand") in the player's hand: when first activated and on every
// change of the store's selection while enabled.

#include <vector>

#include "engine/core/engine.h"

class LoadWand : public engine::Component {
public:
    static void describe(engine::TypeBuilder<LoadWand>& t);

    std::vector<engine::Ref<engine::SceneObject>> wandHands;  // the wand models, in the store's order

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSelected();

    engine::EventToken selectionToken_ = 0;
    bool subscribed_ = false;
};
