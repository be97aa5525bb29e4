/*
 * Folds the enabled groups from an object up to its root into one state; without groups it stays
 * at full alpha with both flags true.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

GroupState groupStateOf(const SceneObject& object) {
    GroupState g;
    // Order does not matter to the result: alphas 0.5 and 0.5 give 0.25 either way.
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto* group : o->GetComponents<CanvasGroup>())
            if (group->enabled()) g = g.with(*group);
    return g;
}

}  // namespace engine::ui
