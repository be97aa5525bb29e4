#include "engine/ui/canvas_group.h"

#include "engine/core/scene_object.h"

namespace engine::ui {

GroupState groupStateOf(const SceneObject& object) {
    GroupState g;
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto* group : o->GetComponents<CanvasGroup>())
            if (group->enabled()) g = g.with(*group);
    return g;
}

}  // namespace engine::ui
