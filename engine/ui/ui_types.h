#pragma once
// Registers the interface component types and their designer fields:
//   Canvas, RectTransform, CanvasGroup, Image, Text, Button, Slider.

namespace engine {
class TypeRegistry;
}

namespace engine::ui {

void registerUiTypes(TypeRegistry& registry);

}  // namespace engine::ui
