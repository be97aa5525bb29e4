#pragma once
// Settings shared by an element and everything below it: alpha multiplies the drawn colour;
// interactable false makes the buttons and sliders below refuse clicks; blocksRaycasts false makes
// the elements below invisible to the interface ray cast. Nested groups combine (alphas multiply).

#include "engine/core/component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
public:
    static void describe(TypeBuilder<CanvasGroup>& t);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// What the enabled groups on an object and its ancestors say together.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    [[nodiscard]] GroupState with(const CanvasGroup& group) const {
        return {alpha * group.alpha, interactable && group.interactable, blocksRaycasts && group.blocksRaycasts};
    }
};

[[nodiscard]] GroupState groupStateOf(const SceneObject& object);

}  // namespace engine::ui
