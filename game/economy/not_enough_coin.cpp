/*
 * Runs the panel shown when coins run short. Both buttons lead to Close, the advert button by way
 * of a rewarded video that also pays coins. Closing has two steps: the panel closes first, and its
 * callback then hides the content that Open had shown.
 */
#include "game/economy/not_enough_coin.h"

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "game/economy/coins.h"
#include "game/services/sdk_manager.h"
#include "game/ui/panel.h"

void NotEnoughCoin::describe(engine::TypeBuilder<NotEnoughCoin>& t) {
    t.field("panel", &NotEnoughCoin::panel)
        .field("content", &NotEnoughCoin::content)
        .field("btnOkay", &NotEnoughCoin::btnOkay)
        .field("btnWatchAds", &NotEnoughCoin::btnWatchAds)
        .op("Open", &NotEnoughCoin::Open)
        .op("Close", &NotEnoughCoin::Close)
        .op("OnWatchAds", &NotEnoughCoin::OnWatchAds);
}

void NotEnoughCoin::Start() {
    if (auto* b = btnOkay.get()) (void)b->onClick.AddListener(VelaSDK::actionOn(*this, &NotEnoughCoin::Close));
    if (auto* b = btnWatchAds.get()) (void)b->onClick.AddListener(VelaSDK::actionOn(*this, &NotEnoughCoin::OnWatchAds));
}

void NotEnoughCoin::Open() {
    if (auto* c = content.get())
        c->SetActive(true);
    else
        LogError("NotEnoughCoin: '" + object().name() + "' has no content to show");
}

void NotEnoughCoin::hideContent() {
    if (auto* c = content.get()) c->SetActive(false);
}

void NotEnoughCoin::Close() {
    auto* p = panel.get();
    if (!p) {
        // With no panel there is no closing callback to wait for, so the content is hidden
        // directly.
        LogError("NotEnoughCoin: '" + object().name() + "' has no panel; hiding its content at once");
        hideContent();
        return;
    }
    // The content stays active until the panel reports that it has closed.
    p->ClosePanel(VelaSDK::actionOn(*this, &NotEnoughCoin::hideContent));
}

void NotEnoughCoin::OnWatchAds() {
    // A video that fails, is skipped or is unavailable calls nothing: the panel stays open.
    VelaSDK::SDKManager::Instance(engine()).ShowReward([self = ref<NotEnoughCoin>()] {
        // The video can end after this component is gone; the reference then yields null and no
        // coins are paid.
        NotEnoughCoin* me = self.get();
        if (!me) return;
        me->Close();
        Coins::AddCoin(me->engine(), me->engine().random().Range(kRewardMin, kRewardEnd));
    });
}
