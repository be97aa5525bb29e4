#pragma once
// The spell effect catalogue: for each spell a start effect at the casting point, a projectile that
// flies along the shot's ray, an impact where the projectile first touches something, and a sound.
// Effects carry no damage; the shooter's ray cast decides that.

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/field_codec.h"

namespace vfx_core_detail {
// The record of one spell's effects (vfx_core::spell).
struct spell {
    engine::Ref<engine::SceneObject> Start;       // template, created at the casting point
    engine::Ref<engine::SceneObject> Projectile;  // template with a DetectEnemy and no rigid body
    engine::Ref<engine::SceneObject> Impact;      // template, created where the projectile touches
    engine::AudioClip effectSound;

    static void describe(engine::FieldList<spell>& f) {
        f.field("Start", &spell::Start)
            .field("Projectile", &spell::Projectile)
            .field("Impact", &spell::Impact)
            .field("effectSound", &spell::effectSound);
    }
};
}  // namespace vfx_core_detail

// The contract of a spell module.
class ISpell {
public:
    virtual ~ISpell() = default;
    // Remembers the projectile launched last.
    virtual void Setspellinstnce(engine::SceneObject& instance) = 0;
    // The projectile remembered last; empty before the first launch or once it is gone.
    [[nodiscard]] virtual engine::SceneObject* getSpellInstance() const = 0;
    [[nodiscard]] virtual const vfx_core_detail::spell& Get_Spell() const = 0;
};

// The four modules are the same plain record: the last launched projectile and the designer's
// spell record. A module remembers one projectile only, replaced at each launch.
template <class Module>
class SpellVfxModule : public ISpell {
public:
    engine::Ref<engine::SceneObject> spellinstnce;
    vfx_core_detail::spell _Spell;

    void Setspellinstnce(engine::SceneObject& instance) override { spellinstnce = instance.ref(); }
    [[nodiscard]] engine::SceneObject* getSpellInstance() const override { return spellinstnce.get(); }
    [[nodiscard]] const vfx_core_detail::spell& Get_Spell() const override { return _Spell; }

    static void describe(engine::FieldList<Module>& f) {
        f.template field<engine::Ref<engine::SceneObject>>("spellinstnce", &Module::spellinstnce)
            .template field<vfx_core_detail::spell>("_Spell", &Module::_Spell);
    }
};

class defaultSpellVfxModule final : public SpellVfxModule<defaultSpellVfxModule> {};
class LightingSpellVfxModule final : public SpellVfxModule<LightingSpellVfxModule> {};
class WaterSpellVfxModule final : public SpellVfxModule<WaterSpellVfxModule> {};
class FireSpellVfxModule final : public SpellVfxModule<FireSpellVfxModule> {};

// On the level's one object tagged "VfxCore".
class vfx_core : public engine::Component {
public:
    using spell = vfx_core_detail::spell;
    static void describe(engine::TypeBuilder<vfx_core>& t);

    defaultSpellVfxModule _defaultSpellModule;
    LightingSpellVfxModule _LigintingSpellModule;
    WaterSpellVfxModule _WaterSpellModule;
    FireSpellVfxModule _FireSpellModule;

    // A handle to one of this catalogue's modules that reads empty once the catalogue is gone.
    [[nodiscard]] engine::Ref<ISpell> module(ISpell& m) {
        return engine::Ref<ISpell>(std::shared_ptr<ISpell>(shared_from_this(), &m));
    }
};

// A module reference (DetectEnemy.core) is set by the shooter, never by a scene file: it reads
// null only, and shows the module's record when printed.
template <>
struct engine::FieldCodec<engine::Ref<ISpell>> {
    static bool read(const json& j, engine::Ref<ISpell>& v, const FieldContext&, std::string& err);
    static void write(const engine::Ref<ISpell>& v, json& out, const FieldContext& ctx);
    static void copy(const engine::Ref<ISpell>& s, engine::Ref<ISpell>& d, const CloneMap&) { d = s; }
    static std::string label(const TypeRegistry*) { return "ref spell module"; }
};
