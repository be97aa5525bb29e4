#pragma once
// The panel the wand store opens when a wand costs more than the balance: it offers 50 to 99
// coins for a rewarded video, or can be dismissed.

#include "engine/core/engine.h"

namespace engine::ui {
class Button;
}
class Panel;

class NotEnoughCoin : public engine::Component {
public:
    static void describe(engine::TypeBuilder<NotEnoughCoin>& t);

    static constexpr int kRewardMin = 50;   // coins, inclusive
    static constexpr int kRewardEnd = 100;  // exclusive

    engine::Ref<Panel> panel;
    engine::Ref<engine::SceneObject> content;  // shown by Open, hidden once the panel has closed
    engine::Ref<engine::ui::Button> btnOkay;
    engine::Ref<engine::ui::Button> btnWatchAds;

    void Open();
    void Close();

    void Start() override;

private:
    void OnWatchAds();
    void hideContent();
};
