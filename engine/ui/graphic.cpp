/*
 * Computes the colour to draw without changing the authored one.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/type_registry.h"

namespace engine::ui {

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

glm::vec4 Graphic::drawColor(float groupAlpha) const {
    // Clamped before the group's alpha is applied: 1.9 under a group of 0.5 draws as 0.5, not
    // 0.95.
    glm::vec4 c = glm::clamp(color, glm::vec4(0.0f), glm::vec4(1.0f));
    c.a *= std::clamp(groupAlpha, 0.0f, 1.0f);
    return c;
}

}  // namespace engine::ui
