/*
 * Opens the door on a matching figure, reporting to the platform before it disables the collider
 * and triggers the animation.
 */
#include "game/level/door_obsticle.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"

void DoorObsticle::describe(engine::TypeBuilder<DoorObsticle>& t) {
    t.field("DoorMesh", &DoorObsticle::DoorMesh);
    describeCommon(t);
}

void DoorObsticle::SpellCompleted(std::string gestureID) {
    if (!CheckGesture(gestureID)) return;
    LogInfo("Door Spell Completed");
    removeFromPlatform();
    // Comes before the Animator check, so the collider goes even when there is no animation to
    // play.
    if (auto* c = GetComponent<engine::Collider>()) c->setEnabled(false);
    if (auto* a = GetComponent<engine::Animator>())
        a->SetTrigger("OpenDoor");
    else
        LogError("DoorObsticle: '" + object().name() + "' has no Animator to open with");
}
