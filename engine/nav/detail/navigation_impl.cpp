/*
 * Turns packed Detour tiles into queryable areas and finds the walkable point nearest a position.
 * An area's id is its slot index, and slots are reused, so callers keep the generation beside the
 * id and area() checks both. locate() hands out such pairs, which stop resolving once the area is
 * withdrawn.
 */
#include "engine/nav/detail/navigation_impl.h"

#include <DetourAlloc.h>
#include <DetourStatus.h>

#include <cstring>

namespace engine::detail {

uint32_t NavigationImpl::publish(const std::vector<unsigned char>& data, std::string& error) {
    auto a = std::make_unique<NavArea>();
    a->mesh.reset(dtAllocNavMesh());
    a->query.reset(dtAllocNavMeshQuery());
    if (!a->mesh || !a->query) return error = "out of memory", kNoArea;
    // Detour owns (and frees) the tile's copy.
    auto* copy = static_cast<unsigned char*>(dtAlloc(int(data.size()), DT_ALLOC_PERM));
    if (!copy) return error = "out of memory", kNoArea;
    std::memcpy(copy, data.data(), data.size());
    // Ownership of the copy passes to the mesh only on success, so a failed init has to free it
    // here. After that, destroying the mesh frees it.
    if (dtStatusFailed(a->mesh->init(copy, int(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        return error = "the built data was rejected", kNoArea;
    }
    // 2048 limits the nodes one search may use; a search that runs out yields a partial path.
    if (dtStatusFailed(a->query->init(a->mesh.get(), 2048))) return error = "the query could not start", kNoArea;
    // Numbering starts at 1, so a default NavLocation, with generation 0, matches no area.
    a->generation = nextGeneration_++;
    for (uint32_t i = 0; i < areas_.size(); ++i) {
        if (!areas_[i]) {
            areas_[i] = std::move(a);
            return i;
        }
    }
    areas_.push_back(std::move(a));
    return uint32_t(areas_.size() - 1);
}

void NavigationImpl::withdraw(uint32_t id) {
    // The slot is emptied rather than erased, which keeps the ids of later areas valid. Unknown or
    // already empty ids do nothing.
    if (id < areas_.size()) areas_[id].reset();
}

NavArea* NavigationImpl::area(uint32_t id, uint64_t generation) {
    // If slot 0 held generation 1 and now holds 2, asking for (0, 1) gives null.
    if (id >= areas_.size() || !areas_[id] || areas_[id]->generation != generation) return nullptr;
    return areas_[id].get();
}

size_t NavigationImpl::areaCount() const {
    size_t n = 0;
    for (const auto& a : areas_) n += a ? 1 : 0;
    return n;
}

bool NavigationImpl::locate(const glm::vec3& pos, const glm::vec3& halfExtents, NavLocation& out,
                            uint32_t onlyArea) const {
    float best = INFINITY;
    for (uint32_t i = 0; i < areas_.size(); ++i) {
        if (!areas_[i] || (onlyArea != kNoArea && i != onlyArea)) continue;
        dtPolyRef ref = 0;
        float nearest[3];
        // Detour can succeed without finding a polygon, leaving `ref` at 0, so both are tested.
        if (dtStatusFailed(areas_[i]->query->findNearestPoly(&pos.x, &halfExtents.x, &filter_, &ref, nearest)) || !ref)
            continue;
        const glm::vec3 p(nearest[0], nearest[1], nearest[2]);
        // Detour picks among polygons whose bounds touch the box; the point itself must be in it too.
        if (glm::any(glm::greaterThan(glm::abs(p - pos), halfExtents * 1.0001f))) continue;
        const float d = glm::distance(p, pos);
        // On equal distances the lower id wins. `out` is untouched when nothing is found.
        if (d < best) {
            best = d;
            out = NavLocation{i, areas_[i]->generation, ref, p};
        }
    }
    return best < INFINITY;
}

}  // namespace engine::detail
