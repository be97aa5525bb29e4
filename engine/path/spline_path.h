#pragma once
// A smooth path through control points (uniform Catmull-Rom: it passes through every point),
// parameterised by arc length: distance 0 is the first point, length() the last (or the first
// again when closed). Queries answer in world space.

#include <array>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace engine {

enum class PathSpace {
    Local,  // points are relative to the path's object and move with it
    World,
};

template <>
struct EnumNames<PathSpace> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 2> names{"Local", "World"};
};

class SplinePath : public Component {
public:
    static void describe(TypeBuilder<SplinePath>& t);

    std::vector<glm::vec3> points;
    PathSpace space = PathSpace::Local;
    bool closed = false;

    // World units along the curve. 0 for fewer than two points.
    [[nodiscard]] float length() const;
    // The point at `distance` along the path: clamped to [0, length] on an open path, wrapped on
    // a closed one. With no points, the object's position.
    [[nodiscard]] glm::vec3 pointAt(float distance) const;
    // Unit direction of travel at `distance`; the object's forward when the path has no extent.
    [[nodiscard]] glm::vec3 tangentAt(float distance) const;
    // The distance of the point of the path nearest to `world` (sampled, to a few centimetres).
    [[nodiscard]] float closestDistance(const glm::vec3& world) const;
    // Distance wrapped or clamped as pointAt treats it.
    [[nodiscard]] float normalizeDistance(float distance) const;

private:
    struct Sample {
        float distance;  // along the curve
        float u;         // curve parameter: segment index + fraction
    };
    void rebuild() const;
    [[nodiscard]] const std::vector<Sample>& samples() const;
    [[nodiscard]] float parameterAt(float distance) const;
    [[nodiscard]] glm::vec3 evaluate(float u, bool derivative) const;
    [[nodiscard]] glm::vec3 control(int i) const;

    // Cache of the arc-length table and the inputs it was built from.
    mutable std::vector<glm::vec3> world_;
    mutable std::vector<Sample> samples_;
    mutable std::vector<glm::vec3> builtPoints_;
    mutable glm::mat4 builtMatrix_{0.0f};
    mutable bool builtClosed_ = false;
    mutable PathSpace builtSpace_ = PathSpace::Local;
    mutable bool built_ = false;
};

}  // namespace engine
