#pragma once
// Shows the engine's toast: put it on an interface object whose first child carries the Text.
// The child is active while a toast is visible and shows its text.

#include "engine/core/component.h"

namespace engine::ui {

class ToastView final : public Component {
public:
    void Update() override;
};

}  // namespace engine::ui
