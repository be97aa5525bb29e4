#pragma once
// Small look-ups the enemy kinds share: the player, the platform above an enemy, its ragdoll.

#include <string_view>

#include "engine/core/engine.h"

class platformManager;
class playerHealth;

namespace enemy_parts {

// The scene object tagged "Player"; an error line (naming `who`) and nullptr without one.
engine::SceneObject* findPlayer(engine::Component& who);
// The nearest platform on the enemy's object or its ancestors; an error line without one.
engine::Ref<platformManager> findPlatform(engine::Component& who);
// Straight-line distance between the two objects' world positions.
[[nodiscard]] float distance(const engine::SceneObject& a, const engine::SceneObject& b);
// Sets `activateRigidbody` on the first EnemyRagdoll on the enemy's object or below it.
void releaseRagdoll(engine::Component& who);
// The player's health on `player`, or nullptr with an error line.
playerHealth* healthOf(engine::Component& who, engine::SceneObject& player);

}  // namespace enemy_parts
