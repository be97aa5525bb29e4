#pragma once
// The navigation service: holds the walkable areas that NavSurface components built, and answers
// queries on them for NavAgent. Install once per engine: `engine::Navigation::install(engine)`.
// Built areas belong to their surface: disabling or removing the surface takes its area out.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/service.h"

namespace engine {

namespace detail {
class NavigationImpl;
struct NavigationAccess;
}  // namespace detail

class Navigation final : public Service {
public:
    explicit Navigation(Engine& engine);
    ~Navigation() override;

    // The engine's navigation service, added on first call.
    static Navigation& install(Engine& engine);

    // The nearest point of any walkable area within a box reaching `maxDistance` along each axis
    // from `position`; false when there is none.
    [[nodiscard]] bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& nearest) const;
    // The corner points of the shortest walk from `from` to `to` over one walkable area (from's
    // own). Empty when `from` is off every area; ends at the reachable point nearest `to`.
    [[nodiscard]] std::vector<glm::vec3> CalculatePath(const glm::vec3& from, const glm::vec3& to) const;

    [[nodiscard]] size_t areaCount() const;   // built areas in the service
    [[nodiscard]] size_t agentCount() const;  // enabled agents

private:
    friend struct detail::NavigationAccess;
    std::unique_ptr<detail::NavigationImpl> impl_;
};

}  // namespace engine
