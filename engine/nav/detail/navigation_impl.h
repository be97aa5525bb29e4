#pragma once
// The Detour side of navigation: one dtNavMesh (a single tile) and query per built area. Only the
// nav folder includes this header.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/navigation.h"

namespace engine::detail {

inline constexpr uint32_t kNoArea = UINT32_MAX;
inline constexpr unsigned short kWalkableFlag = 1;

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct NavArea {
    uint64_t generation = 0;  // unique per publication, so agents notice a rebuilt area
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query;
};

// A point on a walkable area.
struct NavLocation {
    uint32_t area = kNoArea;
    uint64_t generation = 0;
    dtPolyRef poly = 0;
    glm::vec3 point{0.0f};
};

class NavigationImpl {
public:
    // Makes an area from Detour tile data (copied); kNoArea with `error` on failure.
    uint32_t publish(const std::vector<unsigned char>& data, std::string& error);
    void withdraw(uint32_t area);

    // The nearest walkable point within the box of `halfExtents` around `pos`, on `onlyArea` or on
    // any area.
    [[nodiscard]] bool locate(const glm::vec3& pos, const glm::vec3& halfExtents, NavLocation& out,
                              uint32_t onlyArea = kNoArea) const;
    [[nodiscard]] NavArea* area(uint32_t id, uint64_t generation);
    [[nodiscard]] const dtQueryFilter& filter() const { return filter_; }
    [[nodiscard]] size_t areaCount() const;

    size_t agents = 0;

private:
    std::vector<std::unique_ptr<NavArea>> areas_;  // empty slots are withdrawn areas
    uint64_t nextGeneration_ = 1;
    dtQueryFilter filter_;
};

struct NavigationAccess {
    static NavigationImpl& impl(const Navigation& n) { return *n.impl_; }
};

// Recast: the walkable area of a triangle soup, as Detour tile data.
struct NavBuildSettings {
    float agentRadius, agentHeight, maxSlope, stepHeight, cellSize, cellHeight;
};
bool buildNavData(const std::vector<float>& verts, const std::vector<int>& tris, const NavBuildSettings& settings,
                  std::vector<unsigned char>& out, int& polygons, std::string& error);

}  // namespace engine::detail
