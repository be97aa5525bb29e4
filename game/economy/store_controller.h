#pragma once
// The wand store. Each wand is one offer of `btns`, shown as a button; the index in that list is
// the wand's index everywhere ("Buy" + index marks it owned, "LastSelect" and "SelectedWand" hold
// the selection). Wand 0 is owned from the store's first start. Pressing a wand the player does
// not own buys it when the wallet holds its price (a price equal to the balance is affordable) and
// selects it; pressing an owned wand selects it; a shortage opens the not-enough-coins panel. The
// store also pays 50 to 99 coins for a rewarded video.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/field_codec.h"

namespace engine {
class SettingsStore;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class NotEnoughCoin;
class Panel;

// One wand offer (a record, not a component).
struct btnDetail {
    static void describe(engine::FieldList<btnDetail>& f);

    int32_t price = 0;
    engine::Ref<engine::ui::Button> btn;  // its first text below it is the wand's label

    // Raised by StaticSaveBuy; an enabled store refreshes its labels.
    static engine::Event<> UpdateStore;

    void SaveBuy(engine::SettingsStore& prefs, int32_t index) const;
    [[nodiscard]] int32_t LoadBuy(const engine::SettingsStore& prefs, int32_t index) const;
    void SaveLastSelect(engine::SettingsStore& prefs, int32_t index) const;
    [[nodiscard]] int32_t LoadLastSelect(const engine::SettingsStore& prefs) const;
    static void StaticSaveBuy(engine::SettingsStore& prefs, int32_t index);

    // The wand's label: the first text widget among the button's descendants; nullptr when none.
    [[nodiscard]] engine::ui::Text* label() const;

private:
    std::string prefBuy = "Buy";
    std::string prefSelect = "LastSelect";
};

class StoreController : public engine::Component {
public:
    static void describe(engine::TypeBuilder<StoreController>& t);

    static constexpr const char* SelectedWand = "SelectedWand";
    static constexpr const char* kOwnedLabel = "选择";
    static constexpr const char* kSelectedLabel = "已选";
    static constexpr int kRewardMin = 50;   // coins for a rewarded video, inclusive
    static constexpr int kRewardEnd = 100;  // exclusive

    int32_t totalCoins = 500;  // the store's copy of the balance, for the price test
    int32_t SelectIndex = 0;
    engine::Ref<engine::ui::Button> btnWatchAds;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<Panel> PanelStore;
    engine::Ref<NotEnoughCoin> coinPanel;
    std::vector<btnDetail> btns;

    // The last store created.
    static engine::Ref<StoreController> instance;
    // Raised by every refresh of the selection; the wand in the hand listens.
    static engine::Event<> OnWandSelectionChanged;
    static void ResetStatics();

    // Refreshes the labels, shows the store and requests an interstitial.
    void ShowStore();
    // Records wand `index` as owned and selected, and refreshes.
    void SaveDataOfBuy(int32_t index);

    // "<sprite=0> 300": the label of a wand not owned.
    [[nodiscard]] static std::string PriceLabel(int32_t price);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void UpdateLastSelect();
    void SavedWand(int32_t index);
    void OnWand(int32_t index);
    void OnWatchAds();
    void OnBack();
    void SaveDataOfBuyByText(std::string_view index);
    void setLabel(const btnDetail& wand, const std::string& text);

    engine::EventToken coinToken_ = 0;
    engine::EventToken storeToken_ = 0;
    bool subscribed_ = false;
};
