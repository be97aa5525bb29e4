#pragma once
// Draws one of the built-in meshes at its object's transform in a flat colour, lit by the
// renderer's directional light. Sizes at scale 1: box 1 x 1 x 1, sphere diameter 1, capsule and
// cylinder diameter 1 and height 2, plane 10 x 10 on the XZ plane facing +Y.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace engine::render {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane };

class MeshRenderer final : public Component {
public:
    static void describe(TypeBuilder<MeshRenderer>& t);

    MeshKind mesh = MeshKind::Box;
    glm::vec4 color{1.0f};  // components above 1 draw as 1
};

}  // namespace engine::render

template <>
struct engine::EnumNames<engine::render::MeshKind> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 5> names{"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
};
