/*
 * Holds the scene look-ups shared by enemy code. Those that can fail take the calling component,
 * so that the error line can carry its type name, and they return an empty result instead of
 * stopping, which callers have to test.
 */
#include "game/combat/enemy_parts.h"

#include <glm/geometric.hpp>

#include "game/combat/enemy_ragdoll.h"
#include "game/combat/player_health.h"
#include "game/level/platform_manager.h"

namespace enemy_parts {

engine::SceneObject* findPlayer(engine::Component& who) {
    auto* player = who.engine().FindWithTag("Player");
    if (!player) who.LogError(who.typeName() + ": no object is tagged \"Player\"");
    return player;
}

engine::Ref<platformManager> findPlatform(engine::Component& who) {
    if (auto* p = who.GetComponentInParent<platformManager>(true)) return p->ref<platformManager>();
    who.LogError(who.typeName() + ": '" + who.object().name() + "' stands on no platform");
    // The empty reference tests false, which lets EnemyShooter::Death notice it and search once
    // more.
    return {};
}

float distance(const engine::SceneObject& a, const engine::SceneObject& b) {
    return glm::distance(a.transform().position(), b.transform().position());
}

void releaseRagdoll(engine::Component& who) {
    // Raising the flag only asks for the release; the ragdoll's own routine sees it and frees the
    // bodies.
    if (auto* ragdoll = who.GetComponentInChildren<EnemyRagdoll>(true))
        ragdoll->activateRigidbody = true;
    else
        who.LogError(who.typeName() + ": '" + who.object().name() + "' has no EnemyRagdoll to release");
}

playerHealth* healthOf(engine::Component& who, engine::SceneObject& player) {
    auto* health = player.GetComponent<playerHealth>();
    if (!health) who.LogError(who.typeName() + ": '" + player.name() + "' carries no playerHealth");
    return health;
}

}  // namespace enemy_parts
