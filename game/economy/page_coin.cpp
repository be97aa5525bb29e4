/*
 * Drives the coin page with two timers set in Start: the first opens the panel and requests the
 * adverts, the second reveals the skip button. Skipping and watching both end in closePanel, but
 * only skipping asks for the banner afterwards. The amount comes from the linked Coins display,
 * whose text this page also writes.
 */
#include "game/economy/page_coin.h"

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/coins.h"
#include "game/level/game_manager.h"
#include "game/services/sdk_manager.h"
#include "game/ui/panel.h"

void PageCoin::describe(engine::TypeBuilder<PageCoin>& t) {
    t.field("_coins", &PageCoin::_coins)
        .field("PageCoinPanel", &PageCoin::PageCoinPanel)
        .field("btnSkip", &PageCoin::btnSkip)
        .field("btnWatch", &PageCoin::btnWatch)
        .op("OpenPanel", &PageCoin::OpenPanel)
        .op("ActivateSkip", &PageCoin::ActivateSkip);
}

void PageCoin::Start() {
    if (auto* b = btnSkip.get()) {
        b->object().SetActive(false);
        (void)b->onClick.AddListener(VelaSDK::actionOn(*this, &PageCoin::OnSkip));
    }
    if (auto* b = btnWatch.get()) (void)b->onClick.AddListener(VelaSDK::actionOn(*this, &PageCoin::OnWatch));
    if (auto* c = _coins.get())
        setCoinsText(c->amountOnLevelComplete);
    else
        LogError("PageCoin: '" + object().name() + "' has no coin display");
    // The timers name their targets by string, and both strings match operations registered in
    // describe; rename them together.
    Invoke("OpenPanel", kOpenDelay);
    Invoke("ActivateSkip", kSkipDelay);
}

void PageCoin::setCoinsText(int64_t amount) {
    if (auto* c = _coins.get())
        if (auto* text = c->txtCoins.get()) text->text = std::to_string(saturatingAdd(0, amount));
}

void PageCoin::OpenPanel() {
    if (auto* p = PageCoinPanel.get()) p->OpenPanel();
    if (auto* gm = GameManager::instance.get()) gm->ShowInters_GameEnd();
}

void PageCoin::ActivateSkip() {
    if (auto* b = btnSkip.get()) b->object().SetActive(true);
}

void PageCoin::closePanel(bool thenBanner) {
    auto* p = PageCoinPanel.get();
    // Without a panel the banner is not requested either.
    if (!p) return;
    if (!thenBanner) {
        p->ClosePanel();
        return;
    }
    p->ClosePanel([] {
        if (auto* gm = GameManager::instance.get()) gm->ShowBanner();
    });
}

void PageCoin::OnSkip() {
    if (auto* gm = GameManager::instance.get()) gm->HideBigNative();
    closePanel(true);
}

void PageCoin::OnWatch() {
    VelaSDK::SDKManager::Instance(engine()).ShowReward([self = ref<PageCoin>()] {
        PageCoin* me = self.get();
        Coins* coins = me ? me->_coins.get() : nullptr;
        if (!coins) return;
        const int32_t amount = coins->amountOnLevelComplete;
        // Pays the amount once while the text shows it doubled: 40 coins won add 40 here and
        // display 80.
        Coins::AddCoin(me->engine(), amount);
        me->closePanel(false);
        // Widened before multiplying, since 1,500,000,000 doubled no longer fits in 32 bits.
        me->setCoinsText(2 * static_cast<int64_t>(amount));
    });
}
