#pragma once
// Shows, at the start of a level, the buttons and icons of the unlocked spells ("unlockIndex": the
// highest unlocked position, counted from 0) and hides the rest. An unlock takes effect at the
// next level start.

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/field_codec.h"

// One spell's button and icon (a record, not a component).
struct spellDetails {
    static void describe(engine::FieldList<spellDetails>& f) {
        f.field("btnSpell", &spellDetails::btnSpell).field("ImgSpell", &spellDetails::ImgSpell);
    }

    engine::Ref<engine::SceneObject> btnSpell;
    engine::Ref<engine::SceneObject> ImgSpell;

    void Active() const { set(true); }
    void Deactive() const { set(false); }

private:
    void set(bool active) const {
        if (auto* b = btnSpell.get()) b->SetActive(active);
        if (auto* i = ImgSpell.get()) i->SetActive(active);
    }
};

class playerSpellActivator : public engine::Component {
public:
    static void describe(engine::TypeBuilder<playerSpellActivator>& t);

    bool debugFullSpell = false;       // development switch: every spell for this run
    std::vector<spellDetails> spells;  // in unlock order

    void Start() override;
};
