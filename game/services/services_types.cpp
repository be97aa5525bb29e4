#include "game/services/services_types.h"

#include "engine/core/type_registry.h"
#include "game/services/sdk_manager.h"

namespace game {

void registerServicesTypes(engine::TypeRegistry& registry) {
    using VelaSDK::SDKManager;
    using Plain = void (SDKManager::*)();
    // The requests that need no caller actions; the rest take actions and are called from code.
    registry.add<SDKManager>("SDKManager")
        .op("ShowInters", static_cast<Plain>(&SDKManager::ShowInters))
        .op("ShowBanner", static_cast<Plain>(&SDKManager::ShowBanner))
        .op("HidenBanner", &SDKManager::HidenBanner)
        .op("ShowBigNative", static_cast<Plain>(&SDKManager::ShowBigNative))
        .op("HidenBigNative", &SDKManager::HidenBigNative)
        .op("ShowBigNativeInters", &SDKManager::ShowBigNativeInters)
        .op("ShowSplash", static_cast<Plain>(&SDKManager::ShowSplash))
        .op("HidenFloatIcon", &SDKManager::HidenFloatIcon);
}

}  // namespace game
