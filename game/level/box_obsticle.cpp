/*
 * Makes the boxes vanish on a matching figure, after they have left their platform's list.
 */
#include "game/level/box_obsticle.h"

#include "engine/core/type_registry.h"

void BoxObsticle::describe(engine::TypeBuilder<BoxObsticle>& t) { describeCommon(t); }

void BoxObsticle::SpellCompleted(std::string gestureID) {
    if (!CheckGesture(gestureID)) return;
    LogInfo("Boxes Spell Completed");
    removeFromPlatform();
    object().SetActive(false);
}
