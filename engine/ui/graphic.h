#pragma once
// The base of drawn elements (images, texts): a colour and whether the interface ray cast sees it.
// A graphic needs a RectTransform on its object for its rectangle (without one it takes its
// parent's rectangle).

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine::ui {

class Graphic : public Component {
public:
    static void describe(TypeBuilder<Graphic>& t);

    // RGBA; components above 1 (authored as 0..255 or an alpha of 1.9) draw as full.
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // The colour as drawn: times the canvas groups' alpha, each component clamped to 0..1.
    [[nodiscard]] glm::vec4 drawColor(float groupAlpha = 1.0f) const;
};

}  // namespace engine::ui
