#include "game/spells/vfx_core.h"

#include "engine/core/type_registry.h"

void vfx_core::describe(engine::TypeBuilder<vfx_core>& t) {
    t.field("_defaultSpellModule", &vfx_core::_defaultSpellModule)
        .field("_LigintingSpellModule", &vfx_core::_LigintingSpellModule)
        .field("_WaterSpellModule", &vfx_core::_WaterSpellModule)
        .field("_FireSpellModule", &vfx_core::_FireSpellModule);
}
