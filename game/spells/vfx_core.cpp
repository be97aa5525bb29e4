/*
 * Registers the four spell modules as fields of the catalogue and defines how a reference to a
 * module is read and printed. Reading can only clear the reference; printing expands it into the
 * module's record.
 */
#include "game/spells/vfx_core.h"

#include <nlohmann/json.hpp>

#include "engine/core/type_registry.h"

void vfx_core::describe(engine::TypeBuilder<vfx_core>& t) {
    t.field("_defaultSpellModule", &vfx_core::_defaultSpellModule)
        .field("_LigintingSpellModule", &vfx_core::_LigintingSpellModule)
        .field("_WaterSpellModule", &vfx_core::_WaterSpellModule)
        .field("_FireSpellModule", &vfx_core::_FireSpellModule);
}

bool engine::FieldCodec<engine::Ref<ISpell>>::read(const json& j, engine::Ref<ISpell>& v, const FieldContext&,
                                                   std::string& err) {
    // The comma expression stores the message in err and then returns false, leaving v unchanged.
    if (!j.is_null()) return err = "a spell module is set when the projectile is launched; only null is read", false;
    v.reset();
    return true;
}

void engine::FieldCodec<engine::Ref<ISpell>>::write(const engine::Ref<ISpell>& v, json& out, const FieldContext& ctx) {
    const ISpell* m = v.get();
    if (!m) {
        out = nullptr;
        return;
    }
    // The projectile may be gone while its module still exists; its path is then written as null
    // beside the full spell record.
    const engine::SceneObject* instance = m->getSpellInstance();
    json spell;
    FieldCodec<vfx_core_detail::spell>::write(m->Get_Spell(), spell, ctx);
    out = json{{"spellinstnce", instance ? json(ctx.pathOf(*instance)) : json(nullptr)}, {"_Spell", std::move(spell)}};
}
