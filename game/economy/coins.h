#pragma once
// The coin wallet and its displays. The balance is the settings-store key "Coins" (0 when absent);
// the static operations read and change it and raise OnCoinUpdate after every change. A Coins
// component on a scene object is a display: it shows the balance with the coin icon and follows
// every change. A display flagged useForLevelComplete is also the level-complete award: each time
// it is enabled it adds its amount to the wallet and shows that amount instead of the balance.
//
// Balances saturate at the limits of a 32-bit integer instead of wrapping round.

#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "game/saturating_add.h"

namespace engine::ui {
class Text;
}

class Coins : public engine::Component {
public:
    static void describe(engine::TypeBuilder<Coins>& t);

    static constexpr const char* kCoinsKey = "Coins";

    bool useForLevelComplete = false;
    int32_t amountOnLevelComplete = 10;
    engine::Ref<engine::ui::Text> txtCoins;

    // Raised after every change of the balance.
    static engine::Event<> OnCoinUpdate;
    static void ResetStatics();

    // Adds `amount` (negative subtracts) to the balance of `engine`'s store, then raises OnCoinUpdate.
    static void AddCoin(engine::Engine& engine, int32_t amount);
    [[nodiscard]] static int32_t GetCoin(engine::Engine& engine);

    // The display texts; "<sprite=0>" draws the coin icon.
    [[nodiscard]] static std::string BalanceText(int32_t balance);  // "<sprite=0> 15"
    [[nodiscard]] static std::string UpdatedText(int32_t balance);  // "<sprite=0>15"
    [[nodiscard]] static std::string AwardText(int32_t amount);     // "X10"

    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateCoins();
    // The runner's and the authored buttons' way in: the text is the amount.
    void AddCoinByText(std::string_view amount);

    engine::EventToken updateToken_ = 0;
    bool subscribed_ = false;
};
