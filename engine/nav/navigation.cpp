/*
 * Answers position and path queries by passing them to the implementation object, which owns the
 * areas and the Detour filter. Both queries first snap their input to a walkable polygon with
 * locate(), and a failed snap ends the query with false or an empty path.
 */
#include "engine/nav/navigation.h"

#include <DetourCommon.h>

#include "engine/core/engine.h"
#include "engine/nav/detail/navigation_impl.h"

namespace engine {

Navigation::Navigation(Engine& engine) : Service(engine), impl_(std::make_unique<detail::NavigationImpl>()) {}

Navigation::~Navigation() = default;

Navigation& Navigation::install(Engine& engine) {
    if (auto* n = engine.service<Navigation>()) return *n;
    return engine.addService<Navigation>();
}

bool Navigation::SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& nearest) const {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // distances.
    if (!(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
    detail::NavLocation at;
    if (!impl_->locate(position, glm::vec3(maxDistance), at)) return false;
    nearest = at.point;
    return true;
}

std::vector<glm::vec3> Navigation::CalculatePath(const glm::vec3& from, const glm::vec3& to) const {
    std::vector<glm::vec3> corners;
    detail::NavLocation start, end;
    if (!impl_->locate(from, {2.0f, 4.0f, 2.0f}, start)) return corners;
    // The end is searched for more widely than the start, but only in the start's area, since the
    // polygon path below runs through that one area's query.
    if (!impl_->locate(to, {10.0f, 10.0f, 10.0f}, end, start.area)) return corners;
    detail::NavArea* a = impl_->area(start.area, start.generation);
    constexpr int kMax = 256;
    dtPolyRef path[kMax];
    int n = 0;
    a->query->findPath(start.poly, end.poly, &start.point.x, &end.point.x, &impl_->filter(), path, &n, kMax);
    if (n == 0) return corners;
    float endPos[3];
    dtVcopy(endPos, &end.point.x);
    // The polygon path stops short when the end cannot be reached or lies more than 256 polygons
    // away. The target is then moved onto the last polygon reached, so the corners end there.
    if (path[n - 1] != end.poly) a->query->closestPointOnPoly(path[n - 1], &end.point.x, endPos, nullptr);
    float pts[kMax * 3];
    int npts = 0;
    a->query->findStraightPath(&start.point.x, endPos, path, n, pts, nullptr, nullptr, &npts, kMax);
    for (int i = 0; i < npts; ++i) corners.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
    return corners;
}

size_t Navigation::areaCount() const { return impl_->areaCount(); }
size_t Navigation::agentCount() const { return impl_->agents; }

}  // namespace engine
