#pragma once
// An image: a sprite (by name) tinted by its colour, optionally filled only in part.
//
// fillAmount (0..1, clamped on every write) shows that fraction of the rectangle, growing along
// fillMethod from fillOrigin: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; Radial360
// 0 bottom / 1 right / 2 top / 3 left, sweeping about the centre clockwise or not. The ray cast
// uses the whole rectangle whatever the fill.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/screen/screen.h"
#include "engine/ui/graphic.h"

namespace engine {
class TypeRegistry;
}

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
public:
    static void describe(TypeBuilder<Image>& t);

    std::string sprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    [[nodiscard]] float fillAmount() const;
    void setFillAmount(float amount);

    // The filled part of a rectangle as triangles (three points each, screen pixels).
    [[nodiscard]] std::vector<glm::vec2> fillTriangles(const ScreenRect& rect) const;

private:
    float fillAmount_ = 1.0f;
};

// The filled part of `rect` for a fill method, origin, direction and amount, as triangles.
// An amount of 0 (or less) gives none; 1 (or more) the whole rectangle.
[[nodiscard]] std::vector<glm::vec2> fillTriangles(const ScreenRect& rect, FillMethod method, int origin,
                                                   bool clockwise, float amount);

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::FillMethod> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};
