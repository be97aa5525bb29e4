/*
 * Sells, selects and labels the wands, with ownership and selection kept in the preferences rather
 * than in the offers. A press reaches OnWand, which selects an owned wand, opens the shortage
 * panel, or charges the price and records the purchase. Selecting and buying both end in
 * UpdateLastSelect, which reads the preferences back, rewrites the labels and announces the
 * selection. While enabled, the store also follows coin changes to keep its copy of the balance
 * current.
 */
#include "game/economy/store_controller.h"

#include "engine/core/settings_store.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/coins.h"
#include "game/economy/not_enough_coin.h"
#include "game/level/game_manager.h"
#include "game/services/sdk_manager.h"
#include "game/text_argument.h"
#include "game/ui/panel.h"

// --- btnDetail ------------------------------------------------------------------------------------

void btnDetail::describe(engine::FieldList<btnDetail>& f) {
    f.field("prefBuy", &btnDetail::prefBuy)
        .field("prefSelect", &btnDetail::prefSelect)
        .field("price", &btnDetail::price)
        .field("btn", &btnDetail::btn);
}

engine::Event<> btnDetail::UpdateStore;

// The value 1 means owned; with the default prefix, wand 3 is stored under "Buy3".
void btnDetail::SaveBuy(engine::SettingsStore& prefs, int32_t index) const {
    prefs.SetInt(prefBuy + std::to_string(index), 1);
}

// A missing key reads as 0, so a wand without a record counts as not owned.
int32_t btnDetail::LoadBuy(const engine::SettingsStore& prefs, int32_t index) const {
    return prefs.GetInt(prefBuy + std::to_string(index), 0);
}

void btnDetail::SaveLastSelect(engine::SettingsStore& prefs, int32_t index) const { prefs.SetInt(prefSelect, index); }

// Until a choice is saved this gives 0, which makes wand 0 the selected one.
int32_t btnDetail::LoadLastSelect(const engine::SettingsStore& prefs) const { return prefs.GetInt(prefSelect, 0); }

// Needs neither a store nor an offer: a default record supplies the keys. An offer must therefore
// keep the default key names to see what is saved here.
void btnDetail::StaticSaveBuy(engine::SettingsStore& prefs, int32_t index) {
    const btnDetail keys;
    keys.SaveBuy(prefs, index);
    keys.SaveLastSelect(prefs, index);
    UpdateStore.raise();
}

engine::ui::Text* btnDetail::label() const {
    auto* b = btn.get();
    if (!b) return nullptr;
    // The search begins at the children, so a text on the button's own object is not taken.
    for (auto* child : b->object().children())
        if (auto* t = child->GetComponentInChildren<engine::ui::Text>(true)) return t;
    return nullptr;
}

// --- StoreController ------------------------------------------------------------------------------

void StoreController::describe(engine::TypeBuilder<StoreController>& t) {
    t.field("totalCoins", &StoreController::totalCoins)
        .field("SelectIndex", &StoreController::SelectIndex)
        .field("btnWatchAds", &StoreController::btnWatchAds)
        .field("btnBack", &StoreController::btnBack)
        .field("PanelStore", &StoreController::PanelStore)
        .field("coinPanel", &StoreController::coinPanel)
        .field("btns", &StoreController::btns)
        .op("ShowStore", &StoreController::ShowStore)
        .op("SaveDataOfBuy", &StoreController::SaveDataOfBuyByText)
        .op("UpdateLastSelect", &StoreController::UpdateLastSelect);
}

engine::Ref<StoreController> StoreController::instance;
engine::Event<> StoreController::OnWandSelectionChanged;

void StoreController::ResetStatics() {
    instance.reset();
    OnWandSelectionChanged.clear();
    // btnDetail has no reset of its own, so its event is cleared here.
    btnDetail::UpdateStore.clear();
}

std::string StoreController::PriceLabel(int32_t price) { return "<sprite=0> " + std::to_string(price); }

void StoreController::Awake() {
    // The wallet's balance replaces the default of 500 before Start attaches the listeners that
    // compare it with a price.
    totalCoins = Coins::GetCoin(engine());
    instance = ref<StoreController>();
}

void StoreController::OnEnable() {
    // The flag pairs subscribing with unsubscribing, so a repeated enable adds no second listener.
    // Both lambdas capture the bare this pointer and have to be removed while the store still
    // exists.
    if (subscribed_) return;
    coinToken_ = Coins::OnCoinUpdate.subscribe([this] { totalCoins = Coins::GetCoin(engine()); });
    storeToken_ = btnDetail::UpdateStore.subscribe([this] { UpdateLastSelect(); });
    subscribed_ = true;
}

void StoreController::OnDisable() {
    if (!subscribed_) return;
    Coins::OnCoinUpdate.unsubscribe(coinToken_);
    btnDetail::UpdateStore.unsubscribe(storeToken_);
    subscribed_ = false;
}

void StoreController::setLabel(const btnDetail& wand, const std::string& text) {
    if (auto* label = wand.label()) label->text = text;
}

void StoreController::Start() {
    if (btns.empty()) {
        LogError("StoreController: '" + object().name() + "' offers no wands");
        return;
    }
    auto& prefs = engine().prefs();
    // Wand 0 is marked as owned on each start, so pressing it takes the selecting path in OnWand
    // and its price is not charged.
    btns[0].SaveBuy(prefs, 0);
    for (size_t i = 0; i < btns.size(); ++i) {
        // Start writes prices only; the owned and selected labels come with the next
        // UpdateLastSelect, for instance from ShowStore.
        setLabel(btns[i], PriceLabel(btns[i].price));
        auto* b = btns[i].btn.get();
        if (!b) {
            LogError("StoreController: wand " + std::to_string(i) + " has no button");
            continue;
        }
        // Earlier listeners are dropped first, so that one press leads to one OnWand call.
        b->onClick.RemoveAllListeners();
        (void)b->onClick.AddListener([self = ref<StoreController>(), index = static_cast<int32_t>(i)] {
            if (auto* store = self.get()) store->OnWand(index);
        });
    }
    if (auto* b = btnBack.get()) (void)b->onClick.AddListener(VelaSDK::actionOn(*this, &StoreController::OnBack));
    if (auto* b = btnWatchAds.get())
        (void)b->onClick.AddListener(VelaSDK::actionOn(*this, &StoreController::OnWatchAds));
}

void StoreController::OnBack() {
    auto* panel = PanelStore.get();
    if (!panel) return;
    // The callback holds the panel's object instead of the store, so the object is switched off
    // even if the store has gone by then.
    panel->ClosePanel([target = panel->object().ref()] {
        if (auto* o = target.get()) o->SetActive(false);
    });
}

void StoreController::OnWatchAds() {
    // Success only: a video that fails or is skipped gives nothing.
    VelaSDK::SDKManager::Instance(engine()).ShowReward([self = ref<StoreController>()] {
        if (auto* store = self.get())
            Coins::AddCoin(store->engine(), store->engine().random().Range(kRewardMin, kRewardEnd));
    });
}

void StoreController::OnWand(int32_t index) {
    const auto i = static_cast<size_t>(index);
    // A negative index becomes a huge size_t, so this single comparison rejects it too.
    if (i >= btns.size()) return;
    auto& prefs = engine().prefs();
    const btnDetail& wand = btns[i];
    // Ownership is tested before the price, so returning to an owned wand is free even with an
    // empty wallet.
    if (wand.LoadBuy(prefs, index) == 1) {
        LogInfo("Purchase Already");
        wand.SaveLastSelect(prefs, index);
        UpdateLastSelect();
        return;
    }
    if (totalCoins < wand.price) {
        LogInfo("No Enough Coins");
        if (auto* panel = coinPanel.get())
            panel->Open();
        else
            LogError("StoreController: no not-enough-coins panel to open");
        if (auto* gm = GameManager::instance.get()) gm->ShowInters();
        return;
    }
    // The local copy is lowered and the wallet then receives a negative amount: with 500 coins and
    // a price of 300, the copy becomes 200 and -300 is added. Widening comes before the minus sign
    // because the lowest 32-bit value has no positive counterpart in 32 bits.
    totalCoins = saturatingAdd(totalCoins, -static_cast<int64_t>(wand.price));
    Coins::AddCoin(engine(), saturatingAdd(0, -static_cast<int64_t>(wand.price)));
    SelectIndex = index;
    SaveDataOfBuy(index);
    LogInfo("Purchase Successfully");
}

// Charges nothing. OnWand takes the price beforehand, while the registered text operation grants
// the wand outright.
void StoreController::SaveDataOfBuy(int32_t index) {
    const auto i = static_cast<size_t>(index);
    if (index < 0 || i >= btns.size()) {
        LogError("StoreController: there is no wand " + std::to_string(index));
        return;
    }
    auto& prefs = engine().prefs();
    // Both keys have to be written before the refresh, which takes ownership and selection from
    // the preferences.
    btns[i].SaveBuy(prefs, index);
    btns[i].SaveLastSelect(prefs, index);
    UpdateLastSelect();
}

void StoreController::SaveDataOfBuyByText(std::string_view index) {
    int32_t n = 0;
    // Text that intArgument turns down changes nothing.
    if (game::intArgument(*this, "SaveDataOfBuy", index, n)) SaveDataOfBuy(n);
}

void StoreController::UpdateLastSelect() {
    auto& prefs = engine().prefs();
    for (size_t i = 0; i < btns.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        const btnDetail& wand = btns[i];
        if (wand.LoadBuy(prefs, index) == 1) {
            if (auto* b = wand.btn.get())
                if (auto* parent = b->object().parent()) parent->SetActive(true);
            setLabel(wand, kOwnedLabel);
        }
        // Must follow the owned label so that the selected one replaces it. With wands 0 and 2
        // owned and 2 selected, wand 0 ends as owned, wand 2 as selected, and wand 1 keeps its
        // price.
        if (index == wand.LoadLastSelect(prefs)) {
            SelectIndex = index;
            SavedWand(index);
            setLabel(wand, kSelectedLabel);
        }
    }
}

void StoreController::SavedWand(int32_t index) {
    // Written before the event is raised, so a listener that reads this key finds the new index.
    // The event also fires when the index is unchanged.
    engine().prefs().SetInt(SelectedWand, index);
    OnWandSelectionChanged.raise();
}

void StoreController::ShowStore() {
    // Refreshing first lets the panel appear with current labels.
    UpdateLastSelect();
    if (auto* panel = PanelStore.get()) panel->object().SetActive(true);
    if (auto* gm = GameManager::instance.get()) gm->ShowInters();
}
