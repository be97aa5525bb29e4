#pragma once
// A page button: a row of them behaves as tabs. A click dispatches ShowPagePanel with the
// button's Index on the client event bus; every page button then shows its highlight
// (ObjSelected) exactly when the dispatched index is its own.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/services/client_event.h"

namespace VelaSDK {

class BtnPage : public engine::Component, public IClientEventListener {
public:
    static void describe(engine::TypeBuilder<BtnPage>& t);

    int32_t Index = 0;
    engine::Ref<engine::SceneObject> ObjSelected;

    // Ignored unless a ShowPagePanel whose first value is a 32-bit integer.
    void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) override;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnClickBtn();

    engine::Ref<engine::ui::Button> Btn;
    bool registered_ = false;
};

}  // namespace VelaSDK
