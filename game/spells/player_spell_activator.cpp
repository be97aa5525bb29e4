/*
 * Start sets the visible spells from the saved unlock index, then lets debugFullSpell show them
 * all once.
 */
#include "game/spells/player_spell_activator.h"

#include "engine/core/type_registry.h"
#include "game/spells/player_experience.h"

void playerSpellActivator::describe(engine::TypeBuilder<playerSpellActivator>& t) {
    t.field("debugFullSpell", &playerSpellActivator::debugFullSpell).field("spells", &playerSpellActivator::spells);
}

void playerSpellActivator::Start() {
    for (const auto& s : spells) s.Deactive();
    const int32_t unlocked = engine().prefs().GetInt(playerExperience::pref_unlockIndex, 1);
    for (size_t i = 0; i < spells.size(); ++i) {
        // Index 1 shows positions 0 and 1. The signed 64-bit comparison makes a negative index
        // show none instead of turning it into a huge unsigned number.
        if (static_cast<int64_t>(i) <= unlocked)
            spells[i].Active();
        else
            spells[i].Deactive();
    }
    if (debugFullSpell) {
        for (const auto& s : spells) s.Active();
        debugFullSpell = false;
    }
}
