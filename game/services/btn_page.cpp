/*
 * Links page buttons through the event bus, so that they need not know each other. A click only
 * dispatches the index; the highlight changes when the event comes back to each registered page,
 * the clicked one included. Awake registers and OnDestroy unregisters, because the bus holds a raw
 * pointer.
 */
#include "game/services/btn_page.h"

#include "engine/core/type_registry.h"
#include "game/services/client_event_bus.h"

namespace VelaSDK {

void BtnPage::describe(engine::TypeBuilder<BtnPage>& t) {
    t.field("Index", &BtnPage::Index)
        .field("Btn", &BtnPage::Btn)
        .field("ObjSelected", &BtnPage::ObjSelected)
        .op("OnClickBtn", &BtnPage::OnClickBtn);
}

void BtnPage::Awake() {
    ClientEventBus::Instance().Register(ClientEventType::ShowPagePanel, this);
    registered_ = true;
    if (auto* button = object().GetComponent<engine::ui::Button>()) {
        Btn = button->ref<engine::ui::Button>();
        // Captures a handle instead of this, so a click after the component is gone does nothing.
        button->onClick.AddListener([self = ref<BtnPage>()] {
            if (BtnPage* page = self.get()) page->OnClickBtn();
        });
    } else {
        LogError("BtnPage: no button on '" + object().path() + "'");
    }
}

void BtnPage::OnDestroy() {
    if (registered_) ClientEventBus::Instance().Unregister(ClientEventType::ShowPagePanel, this);
    registered_ = false;
}

void BtnPage::OnClickBtn() { ClientEventBus::Instance().Dispatch(ClientEventType::ShowPagePanel, {Index}); }

void BtnPage::OnClientEventHandler(ClientEventType type, const ClientEventParams& param) {
    if (type != ClientEventType::ShowPagePanel || param.empty()) return;
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. The match
    // is exact, so Index must stay an int32_t for its own dispatch to be understood.
    const auto* index = std::any_cast<int32_t>(&param.front());
    if (!index) return;
    if (engine::SceneObject* selected = ObjSelected.get()) selected->SetActive(*index == Index);
}

}  // namespace VelaSDK
