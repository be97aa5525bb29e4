/*
 * Reacts to a projectile's contacts: whatever was touched, the module's last projectile goes and
 * the impact effect appears; the "Enemy" layer only adds a log line.
 */
#include "game/spells/detect_enemy.h"

#include "engine/core/type_registry.h"
#include "engine/physics/collision.h"

void DetectEnemy::describe(engine::TypeBuilder<DetectEnemy>& t) { t.field("core", &DetectEnemy::core); }

void DetectEnemy::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.object && collision.object->layer() == engine().layers().index("Enemy"))
        LogInfo("Collider: Enemy Hitted");
    const ISpell* m = core.get();
    if (!m) return;
    // The module remembers only its last projectile: that one goes, whichever touched.
    if (engine::SceneObject* last = m->getSpellInstance()) engine().Destroy(*last);
    // The identity rotation leaves the effect unturned, whatever the direction of the contact.
    if (auto* impact = m->Get_Spell().Impact.get())
        engine().Instantiate(*impact, collision.contact.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
