/*
 * Turns the collected level triangles into a single-tile Detour navmesh by running Recast's stages
 * in their fixed order: voxels, open space, regions, contours, polygons, height detail. Each stage
 * reads what earlier ones made, held in owning pointers, so an early return frees whatever exists
 * so far. World-unit settings become cell counts once, in a config the stages share. A failing
 * stage sets the reason and returns null; on success the mesh owns the tile data.
 */
#include "engine/nav/detour/RecastMeshBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

#include "engine/nav/NavMeshRecipe.h"

namespace wg {
namespace {

using namespace nav_recipe;

// Detour's query filter passes a polygon only if its flags share a bit with the filter's include
// flags, so a polygon left at 0 cannot be walked.
constexpr unsigned short kWalkFlag = 1;

template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Rounds against the agent, so that the grid does not promise room that is not there: height and
// radius go up, climb goes down. With 0.2 high cells a 1.9 tall agent needs ceil(9.5) = 10 cells,
// and a climb of 0.5 gives floor(2.5) = 2.
rcConfig makeConfig(const NavBuildSettings& s, const float* bmin, const float* bmax) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = std::max(0.01f, s.cellSize);
    cfg.ch = std::max(0.01f, s.cellHeight);
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = kMaxSimplificationError;
    cfg.minRegionArea = kMinRegionCells;
    cfg.mergeRegionArea = kMergeRegionCells;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // Sparse height samples: levels are mostly flat, and sampling is the slowest stage. (This
    // Recast build crashes on a sample distance of 0, which would turn sampling off.)
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshPtr buildRecastMesh(const NavMeshBuilder& geometry, const NavBuildSettings& settings, std::string& error) {
    if (geometry.empty()) return error = "no walkable geometry", nullptr;
    const int nverts = static_cast<int>(geometry.vertices().size() / 3);
    const int ntris = static_cast<int>(geometry.indices().size() / 3);
    float bmin[3], bmax[3];
    rcCalcBounds(geometry.vertices().data(), nverts, bmin, bmax);
    bmax[1] += settings.agentHeight;  // room above the highest floor
    // Recast puts a surface on the top of its height cell. Starting the grid just under one cell
    // below the lowest floor makes that top coincide with the floor, so agents stand on the ground
    // level instead of up to a cell height above it (raised floors keep that error).
    bmin[1] -= std::max(0.01f, settings.cellHeight) * 0.999f;
    // Comes after both changes to the bounds, because the config copies them and takes the grid's
    // size from them.
    rcConfig cfg = makeConfig(settings, bmin, bmax);
    rcContext ctx(false);

    Heightfield solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return error = "heightfield of " + std::to_string(cfg.width) + "x" + std::to_string(cfg.height) + " cells",
               nullptr;

    // Ground where the slope allows it; obstacles stay null area and only block.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    // Smallest upward part of a unit normal that still counts as ground: 45 degrees gives about
    // 0.707, and a smaller slope limit brings it nearer 1.
    const float minUp = std::cos(settings.maxSlope / 180.0f * 3.14159265f);
    for (int t = 0; t < ntris; ++t) {
        if (!geometry.walkable()[static_cast<std::size_t>(t)]) continue;
        const float* a = &geometry.vertices()[static_cast<std::size_t>(geometry.indices()[t * 3]) * 3];
        const float* b = &geometry.vertices()[static_cast<std::size_t>(geometry.indices()[t * 3 + 1]) * 3];
        const float* c = &geometry.vertices()[static_cast<std::size_t>(geometry.indices()[t * 3 + 2]) * 3];
        float e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        const float len = std::sqrt(rcVdot(n, n));
        // The absolute value makes the winding irrelevant, so a face pointing down counts like one
        // pointing up. A triangle without area has length 0 and stays null area, which also avoids
        // dividing by it.
        if (len > 0 && std::fabs(n[1] / len) >= minUp) areas[static_cast<std::size_t>(t)] = RC_WALKABLE_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, geometry.vertices().data(), nverts, geometry.indices().data(), areas.data(), ntris,
                              *solid, cfg.walkableClimb))
        return error = "rasterising the level failed", nullptr;
    // Runs before the two filters below: it makes low steps above walkable spans walkable, and run
    // later it could bring back spans those filters had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return error = "compact heightfield failed", nullptr;
    // The later stages read the compact form, so the solid voxels can go before more memory is
    // taken.
    solid.reset();
    // Pulls the walkable area in from walls and drops by the radius, so that paths can treat the
    // agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return error = "eroding by the agent radius failed", nullptr;
    // The regions grow from the distance field, so it has to be built first. The border is 0
    // because a single tile has no neighbours to match.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return error = "region partition failed", nullptr;

    ContourSet contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return error = "contours failed", nullptr;
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return error = "polygon mesh failed", nullptr;
    if (pmesh->npolys == 0) return error = "no walkable area is left after eroding by the agent radius", nullptr;
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return error = "detail mesh failed", nullptr;
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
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
    // Detour wants these three in world units, not in the cell counts the config holds.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Detour indexes a tile's vertices with 16 bits and refuses a tile of 65535 or more, which is
    // the case the message's count and advice speak to.
    if (!dtCreateNavMeshData(&params, &data, &size))
        return error = "navmesh data failed (" + std::to_string(pmesh->nverts) +
                       " vertices; a level this big needs a larger cell size)",
               nullptr;
    NavMeshPtr mesh(dtAllocNavMesh());
    // With this flag the mesh frees the data itself once it has taken the tile; after a failed
    // init it has not, so the buffer is freed here.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return error = "navmesh init failed", nullptr;
    }
    return mesh;
}

}  // namespace wg
