// Recast's build pipeline for one tile: voxelise the triangles, keep the walkable spans, carve the
// agent's radius, split into regions, trace their outlines, make polygons and their height detail,
// and pack it all for Detour.

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

#include "engine/nav/detail/navigation_impl.h"

namespace engine::detail {

namespace {
// The free function is a template argument, so the owner stores just the pointer, and each early
// return below releases whatever Recast objects exist by then.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;
}  // namespace

// On failure the result is false, `error` holds the reason, and `out` and `polygons` stay empty
// and 0. The comma in the returns assigns the message, then yields false.
bool buildNavData(const std::vector<float>& verts, const std::vector<int>& tris, const NavBuildSettings& s,
                  std::vector<unsigned char>& out, int& polygons, std::string& error) {
    out.clear();
    polygons = 0;
    const int nverts = int(verts.size() / 3), ntris = int(tris.size() / 3);
    if (ntris == 0) return error = "no static colliders to build on", false;
    // Written as a negated comparison so that NaN is refused along with zero and negatives; both
    // sizes are divisors below.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return error = "cell sizes must be positive", false;

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Recast wants these limits in cells, rounded to the strict side: height and radius up, climb
    // down. With both cell sizes at 0.3, a height of 2.0 becomes 7 cells, a step of 0.4 becomes 1
    // and a radius of 0.5 becomes 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    // 12 world units expressed in cells, for example 40 at a cell size of 0.3.
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their world size shrinks with the cell size: 64 cells
    // at 0.3 cover 5.76 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The grid size is rounded to whole cells, so a lone vertical wall along an axis gives a width
    // or height of 0.
    if (cfg.width <= 0 || cfg.height <= 0) return error = "the colliders have no horizontal extent", false;
    // Checked before the heightfield allocates its columns; the cap is 16 million, which is 1200
    // by 1200 units at a cell size of 0.3.
    if (long(cfg.width) * cfg.height > 4000L * 4000L) return error = "the area is too large for its cell size", false;

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return error = "out of memory", false;
    // Zero is Recast's unwalkable area. Triangles too steep to be marked keep it but are still
    // rasterised, so they block as obstacles.
    std::vector<unsigned char> areas(size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return error = "rasterising failed", false;
    // The order matters: this first pass can make low obstacles walkable again, and the next two
    // then remove ledges and spans without headroom, including among those.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return error = "out of memory", false;
    // The compact field replaces the solid one from here on, so its memory is released before the
    // later stages allocate theirs.
    solid.reset();
    // Shrinking the area by the radius lets the agent be treated as a point in path queries. It
    // has to precede the distance field and regions, which are built from what remains walkable.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return error = "eroding failed", false;
    if (!rcBuildDistanceField(&ctx, *chf)) return error = "distance field failed", false;
    // The border size is 0 because the area is a single tile with no neighbours to join.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return error = "regions failed", false;

    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return error = "contours failed", false;
    if (cset->nconts == 0) return error = "nothing is walkable (too small, too steep or too low for the agent)", false;
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return error = "polygons failed", false;
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact field, which is why `chf` has to live this long.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return error = "detail mesh failed", false;
    if (pmesh->npolys == 0) return error = "nothing is walkable (too small, too steep or too low for the agent)", false;
    // Detour's default filter rejects polygons without flags, so without this line each query
    // would find nothing.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // The pointers borrow from `pmesh` and `dmesh`, which must outlive dtCreateNavMeshData().
    // Unset members stay zero, placing the tile at grid position (0, 0).
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.stepHeight;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Mesh vertices are stored as whole cell steps from `bmin`; these two sizes turn them back
    // into world positions.
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return error = "packing the area failed (too many vertices?)", false;
    // The block comes from Detour's allocator, so it is copied out and returned with dtFree().
    out.assign(data, data + size);
    dtFree(data);
    polygons = pmesh->npolys;
    return true;
}

}  // namespace engine::detail
