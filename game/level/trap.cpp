/*
 * Answers a finished gesture: on a match the trap leaves its platform, closes its jaws, hides its
 * sign and disables its collider. Any reference left unset is skipped, so a trap with one jaw
 * still works.
 */
#include "game/level/trap.h"

#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/level/trap_obsticle.h"

void Trap::describe(engine::TypeBuilder<Trap>& t) {
    t.field("rightTrap", &Trap::rightTrap)
        .field("leftTrap", &Trap::leftTrap)
        .field("partternImage", &Trap::partternImage);
    describeCommon(t);
}

void Trap::SpellCompleted(std::string gestureID) {
    if (!CheckGesture(gestureID)) return;
    LogInfo("Trap Spell Completed");
    removeFromPlatform();
    if (auto* jaw = rightTrap.get()) jaw->CloseTrap();
    if (auto* jaw = leftTrap.get()) jaw->CloseTrap();
    if (auto* sign = partternImage.get()) sign->SetActive(false);
    if (auto* c = GetComponent<engine::Collider>()) c->setEnabled(false);
}
