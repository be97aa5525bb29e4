/*
 * Runs the fill as a tween whose callbacks move the bar and its label and, at the end, raise the
 * saved unlock index. Fill counts each unlocking fill in pendingUnlocks_ before starting it;
 * completion takes one off, and OnDestroy settles whatever is left, so a counted fill is not lost
 * with the bar.
 */
#include "game/spells/player_experience.h"

#include "engine/core/type_registry.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/saturating_add.h"

void playerExperience::describe(engine::TypeBuilder<playerExperience>& t) {
    t.field("unlockSpellIndex", &playerExperience::unlockSpellIndex)
        .field("UpdateFill", &playerExperience::UpdateFill)
        .field("newSpellUnlocked", &playerExperience::newSpellUnlocked)
        .field("txtSpellPrecentage", &playerExperience::txtSpellPrecentage)
        .field("txtImage", &playerExperience::txtImage)
        .op("Fill", &playerExperience::Fill);
}

std::string playerExperience::PercentText(float fill) {
    return "Spell " + std::to_string(static_cast<int>(fill * 100.0f)) + " %";
}

void playerExperience::OnEnable() { Fill(); }

void playerExperience::Update() {
    if (!UpdateFill) return;
    UpdateFill = false;
    Fill();
}

void playerExperience::show(float v) {
    if (auto* bar = txtImage.get()) bar->setFillAmount(v);
    if (auto* text = txtSpellPrecentage.get()) text->text = PercentText(v);
    // This asks for exactly 1, while Fill unlocks above 0.99: a target of 0.995 unlocks a spell
    // without touching the notice.
    if (unlockSpellIndex == 1.0f)
        if (auto* notice = newSpellUnlocked.get()) notice->alpha = v;
}

void playerExperience::Fill() {
    auto& prefs = engine().prefs();
    // A missing entry reads as 1. Index 3 still fills the bar; 4 hides the object two levels above
    // it.
    if (prefs.GetInt(pref_unlockIndex, 1) > kLastIndex) {
        if (auto* bar = txtImage.get())
            if (auto* parent = bar->object().parent())
                if (auto* panel = parent->parent()) panel->SetActive(false);
        return;
    }
    auto* tweens = engine::TweenService::of(engine());
    if (!tweens) return;
    auto self = ref<playerExperience>();
    const bool unlocks = unlockSpellIndex > 0.99f;
    // The count rises before the tween starts, so OnDestroy can see a fill that was cut off.
    if (unlocks) ++pendingUnlocks_;
    (void)tweens
        ->Value(0.0f, unlockSpellIndex, kFillSeconds,
                [self](float v) {
                    if (auto* me = self.get()) me->show(v);
                })
        .SetLink(*this)
        .OnComplete([self, unlocks] {
            auto* me = self.get();
            if (!me || !unlocks) return;
            --me->pendingUnlocks_;
            me->unlockNext();
        });
}

void playerExperience::OnDestroy() {
    // The removal killed the linked tweens before their completion.
    for (; pendingUnlocks_ > 0; --pendingUnlocks_) unlockNext();
}

void playerExperience::unlockNext() {
    auto& store = engine().prefs();
    // The sum stops at the integer limit instead of wrapping to a negative index.
    store.SetInt(pref_unlockIndex, saturatingAdd(store.GetInt(pref_unlockIndex, 1), 1));
}
