/*
 * Binds buttons to facade calls when the panel starts. Each table entry pairs a button handle with
 * an effect that takes the panel and the facade, so one loop does all the wiring. A click looks
 * both of them up again instead of using pointers saved at start.
 */
#include "game/services/ios_panel.h"

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "game/services/sdk_manager.h"

namespace VelaSDK {

// The strings repeat the member names by hand, so renaming a member does not rename the field
// described here.
void IOSPanel::describe(engine::TypeBuilder<IOSPanel>& t) {
    t.field("Btn_Back", &IOSPanel::Btn_Back)
        .field("Btn_CloudUpload", &IOSPanel::Btn_CloudUpload)
        .field("Btn_Cloudload", &IOSPanel::Btn_Cloudload)
        .field("Btn_Rate", &IOSPanel::Btn_Rate)
        .field("Btn_CustomEvent", &IOSPanel::Btn_CustomEvent)
        .field("Btn_GameCenter", &IOSPanel::Btn_GameCenter)
        .field("Btn_ShowAchievementUI", &IOSPanel::Btn_ShowAchievementUI)
        .field("Btn_SetAchievementProgress", &IOSPanel::Btn_SetAchievementProgress);
}

void IOSPanel::Start() {
    using Effect = std::function<void(IOSPanel&, SDKManager&)>;
    const std::pair<engine::Ref<engine::ui::Button>*, Effect> wiring[] = {
        {&Btn_Back, [](IOSPanel& p, SDKManager&) { p.object().SetActive(false); }},
        {&Btn_CloudUpload, [](IOSPanel&, SDKManager& f) { f.CloudUpload("1", "data"); }},
        {&Btn_Cloudload, [](IOSPanel&, SDKManager& f) { (void)f.Cloudload("1"); }},
        {&Btn_Rate, [](IOSPanel&, SDKManager& f) { f.Rate(kStoreAppId); }},
        {&Btn_CustomEvent, [](IOSPanel&, SDKManager& f) { f.UmCustomEventIOS("eventname", ""); }},
        {&Btn_GameCenter, [](IOSPanel&, SDKManager& f) { f.GameCenter(); }},
        {&Btn_ShowAchievementUI, [](IOSPanel&, SDKManager& f) { f.ShowAchievementUI(); }},
        {&Btn_SetAchievementProgress,
         [](IOSPanel&, SDKManager& f) { f.SetAchievementProgress("achievementId", 1.0f); }},
    };
    for (const auto& [button, action] : wiring) {
        engine::ui::Button* b = button->get();
        if (!b) continue;  // a button the designer left out
        // Copied by name: a structured binding cannot be captured before clang 16.
        b->onClick.AddListener([self = ref<IOSPanel>(), effect = action] {
            // The panel may be gone by the time of a click, and then nothing happens. The facade
            // is fetched at click time too, so wiring the buttons does not touch it.
            if (IOSPanel* panel = self.get()) effect(*panel, SDKManager::Instance(panel->engine()));
        });
    }
}

}  // namespace VelaSDK
