/*
 * Listens to the button on its own object and answers a click with a two-loop scale tween on the
 * parent, using one flag to keep animations from overlapping.
 */
#include "game/economy/btn_store.h"

#include "engine/core/type_registry.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "game/services/ad_listeners.h"

void btnStore::describe(engine::TypeBuilder<btnStore>& t) { t.field("clicking", &btnStore::clicking); }

void btnStore::Start() {
    if (auto* b = GetComponent<engine::ui::Button>())
        (void)b->onClick.AddListener(VelaSDK::actionOn(*this, &btnStore::OnClick));
    else
        LogError("btnStore: '" + object().name() + "' has no button");
}

void btnStore::OnClick() {
    if (clicking) return;
    auto* parent = object().parent();
    auto* tweens = engine::TweenService::of(engine());
    // Checked before the flag is set; otherwise no tween would clear it and later clicks would be
    // ignored.
    if (!parent || !tweens) return;
    clicking = true;
    (void)tweens->Scale(parent->transform(), glm::vec3(1.03f, 1.03f, 0.0f), kSeconds)
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete([self = ref<btnStore>()] {
            // The button may be gone when the tween ends, hence the check.
            if (auto* me = self.get()) me->clicking = false;
        });
}
