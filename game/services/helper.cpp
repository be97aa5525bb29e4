/*
 * Settles in Awake which copy stays, by comparing itself with the stored handle.
 */
#include "game/services/helper.h"

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace VelaSDK {

engine::Ref<Helper> Helper::Instance;

void Helper::describe(engine::TypeBuilder<Helper>& t) { t.op("Init", &Helper::Init); }

void Helper::Awake() {
    Helper* stored = Instance.get();
    // Testing against this lets a repeated Awake on the stored component pass.
    if (stored && stored != this) {
        engine().Destroy(*this);
        return;
    }
    Instance = ref<Helper>();
    engine().KeepAlive(object());
}

}  // namespace VelaSDK
