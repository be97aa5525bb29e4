#pragma once
// The iOS test panel: each button calls one of the facade's iOS-only operations; Btn_Back hides
// the panel.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace VelaSDK {

class IOSPanel : public engine::Component {
public:
    static void describe(engine::TypeBuilder<IOSPanel>& t);

    // The store's identifier of this game, for the rating prompt.
    static constexpr const char* kStoreAppId = "spellwalk";

    engine::Ref<engine::ui::Button> Btn_Back;
    engine::Ref<engine::ui::Button> Btn_CloudUpload;
    engine::Ref<engine::ui::Button> Btn_Cloudload;
    engine::Ref<engine::ui::Button> Btn_Rate;
    engine::Ref<engine::ui::Button> Btn_CustomEvent;
    engine::Ref<engine::ui::Button> Btn_GameCenter;
    engine::Ref<engine::ui::Button> Btn_ShowAchievementUI;
    engine::Ref<engine::ui::Button> Btn_SetAchievementProgress;

    void Start() override;
};

}  // namespace VelaSDK
