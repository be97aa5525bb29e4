/*
 * Keeps the wand model in the hand equal to the selection in the settings store. Start and each
 * selection event run the same ShowSelected, which reads the stored index again.
 */
#include "game/economy/load_wand.h"

#include "engine/core/type_registry.h"
#include "game/economy/store_controller.h"

void LoadWand::describe(engine::TypeBuilder<LoadWand>& t) {
    t.field("wandHands", &LoadWand::wandHands).op("ShowSelected", &LoadWand::ShowSelected);
}

void LoadWand::Start() { ShowSelected(); }

void LoadWand::OnEnable() {
    if (subscribed_) return;
    selectionToken_ = StoreController::OnWandSelectionChanged.subscribe([this] { ShowSelected(); });
    subscribed_ = true;
}

void LoadWand::OnDisable() {
    if (subscribed_) StoreController::OnWandSelectionChanged.unsubscribe(selectionToken_);
    subscribed_ = false;
}

void LoadWand::ShowSelected() {
    // Hiding all models first means no earlier wand stays visible beside the new one.
    for (const auto& w : wandHands)
        if (auto* o = w.get()) o->SetActive(false);
    const int32_t selected = engine().prefs().GetInt(StoreController::SelectedWand, 0);
    const auto i = static_cast<size_t>(selected);
    // The sign is tested first because a negative index turns into a huge size_t. With three
    // models, 0 to 2 are valid, and 3 or an empty slot falls back to the first.
    if (selected < 0 || i >= wandHands.size() || !wandHands[i].get()) {
        // A stored index the hand has no model for: show the first wand rather than an empty hand.
        LogError("LoadWand: no wand model for the selected wand " + std::to_string(selected));
        if (!wandHands.empty())
            if (auto* first = wandHands.front().get()) first->SetActive(true);
        return;
    }
    wandHands[i]->SetActive(true);
}
