/*
 * Keeps the coin balance in the settings store and the texts in step with it. AddCoin writes the
 * store and then raises OnCoinUpdate; each enabled display answers by reading the balance again.
 */
#include "game/economy/coins.h"

#include "engine/core/type_registry.h"
#include "engine/ui/text.h"
#include "game/text_argument.h"

void Coins::describe(engine::TypeBuilder<Coins>& t) {
    t.field("useForLevelComplete", &Coins::useForLevelComplete)
        .field("amountOnLevelComplete", &Coins::amountOnLevelComplete)
        .field("txtCoins", &Coins::txtCoins)
        .op("AddCoin", &Coins::AddCoinByText);
}

engine::Event<> Coins::OnCoinUpdate;

void Coins::ResetStatics() { OnCoinUpdate.clear(); }

void Coins::AddCoin(engine::Engine& engine, int32_t amount) {
    auto& prefs = engine.prefs();
    // The new balance is stored before the event is raised, because the listeners read it from the
    // store.
    prefs.SetInt(kCoinsKey, saturatingAdd(prefs.GetInt(kCoinsKey, 0), amount));
    OnCoinUpdate.raise();
}

int32_t Coins::GetCoin(engine::Engine& engine) { return engine.prefs().GetInt(kCoinsKey, 0); }

std::string Coins::BalanceText(int32_t balance) { return "<sprite=0> " + std::to_string(balance); }
std::string Coins::UpdatedText(int32_t balance) { return "<sprite=0>" + std::to_string(balance); }
std::string Coins::AwardText(int32_t amount) { return "X" + std::to_string(amount); }

void Coins::OnEnable() {
    if (!subscribed_) {
        // The listener holds a bare this, so OnDisable has to remove it before the display goes
        // away.
        updateToken_ = OnCoinUpdate.subscribe([this] { UpdateCoins(); });
        subscribed_ = true;
    }
    auto* text = txtCoins.get();
    if (useForLevelComplete) {
        // This display is already subscribed, so AddCoin first makes it show the balance; the
        // award text must be written afterwards. With 5 coins and an award of 10 it gets
        // "<sprite=0>15", then "X10". The coins are added even when there is no text.
        AddCoin(engine(), amountOnLevelComplete);
        if (text) text->text = AwardText(amountOnLevelComplete);
    } else if (text) {
        text->text = BalanceText(GetCoin(engine()));
    }
    if (!text) {
        LogError("Coins: '" + object().name() + "' has no text to show the coins in");
        return;
    }
    if (auto* parent = text->object().parent()) parent->SetActive(true);
}

void Coins::OnDisable() {
    if (subscribed_) OnCoinUpdate.unsubscribe(updateToken_);
    subscribed_ = false;
}

void Coins::UpdateCoins() {
    if (auto* text = txtCoins.get()) text->text = UpdatedText(GetCoin(engine()));
}

void Coins::AddCoinByText(std::string_view amount) {
    int32_t n = 0;
    if (game::intArgument(*this, "AddCoin", amount, n)) AddCoin(engine(), n);
}
