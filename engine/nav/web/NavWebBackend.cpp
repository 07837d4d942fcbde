/*
 * Runs navigation in the web build by passing calls through a flat C interface to JavaScript,
 * which holds the navmesh and the crowd behind an integer handle. Building computes the grid and
 * the triangle areas on this side and hands them over as plain arrays; after that the class works
 * from the handle and the scene's neighbour range. Agent settings go over packed as floats, and
 * results come back in float buffers that are unpacked here. A negative handle means no level:
 * queries then answer empty, while agent calls and stepping need a successful build first.
 */
#include "engine/nav/web/NavWebBackend.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/nav/NavMeshRecipe.h"

// The functions of NavWeb.js (a JavaScript library linked into the web build).
extern "C" {
// Returns the world's handle, or a negative number on failure with the reason in `error`. The grid
// comes without a length, so both sides have to agree on its fields.
int wg_nav_web_build(const float* verts, int nverts, const int* tris, const unsigned char* areas, int ntris,
                     const float* grid, int maxAgents, float maxAgentRadius, int maxQueryNodes, float velocityBias,
                     const unsigned char* avoidance, char* error, int errorSize);
void wg_nav_web_release(int world);
int wg_nav_web_polygon_count(int world);
int wg_nav_web_nearest(int world, const float* point, const float* halfExtents, float* out);
// Returns 0 for no path, 1 for one that is found but not complete and 2 for a complete one, as
// findPath reads it.
int wg_nav_web_find_path(int world, const float* from, const float* to, const float* halfExtents, int maxPolys,
                         int maxCorners, float* corners, int* cornerCount);
int wg_nav_web_add_agent(int world, const float* position, const float* params);
void wg_nav_web_remove_agent(int world, int agent);
void wg_nav_web_update_agent(int world, int agent, const float* params);
void wg_nav_web_halt_agent(int world, int agent);
int wg_nav_web_request_target(int world, int agent, const float* target, const float* halfExtents, float* onMesh);
void wg_nav_web_reset_target(int world, int agent);
void wg_nav_web_step(int world, float dt);
void wg_nav_web_agent_state(int world, int agent, float* out);
int wg_nav_web_agent_corners(int world, int agent, float* points, int* reachesEnd);
}

namespace wg {
namespace {

// The native build's Recast configuration, computed here in the same float arithmetic so that
// both builds rasterise the level onto the same grid.
using namespace nav_recipe;
// Equal to Recast's RC_WALKABLE_AREA, which the native build marks ground with; 0 is the null
// area.
constexpr unsigned char kWalkableArea = 63;

// The grid as NavWeb.js reads it, index by index.
enum GridField {
    // Values count up from 0 and are positions in the array, so a field added or moved here shifts
    // the later ones for the JavaScript side as well.
    kCellSize,
    kCellHeight,
    kMinX,
    kMinY,
    kMinZ,
    kMaxX,
    kMaxY,
    kMaxZ,
    kWidth,
    kHeight,
    kWalkableHeight,
    kWalkableClimb,
    kWalkableRadius,
    kMaxEdgeLen,
    kMaxError,
    kMinRegionArea,
    kMergeRegionArea,
    kVertsPerPoly,
    kDetailSampleDist,
    kDetailSampleMaxError,
    kAgentHeight,
    kAgentRadius,
    kAgentClimb,
    // Stands last, so that it equals the number of fields, 23, and sizes the array.
    kGridFields
};
using Grid = std::array<float, kGridFields>;

// Needs at least one vertex, since the first one seeds the bounds; build turns empty geometry away
// before calling. Cell counts travel as floats, which hold whole numbers exactly up to 16,777,216.
Grid makeGrid(const NavMeshBuilder& geometry, const NavBuildSettings& s) {
    const std::vector<float>& v = geometry.vertices();
    float bmin[3] = {v[0], v[1], v[2]}, bmax[3] = {v[0], v[1], v[2]};
    for (std::size_t i = 3; i + 2 < v.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], v[i + k]);
            bmax[k] = std::max(bmax[k], v[i + k]);
        }
    bmax[1] += s.agentHeight;  // room above the highest floor
    // The surface sits on the top of its height cell: a grid starting just under a cell below the
    // lowest floor puts agents on the ground, as natively.
    bmin[1] -= std::max(0.01f, s.cellHeight) * 0.999f;
    Grid g{};
    // The lower limit keeps the divisions below away from zero, and the one for the cell height
    // has to match the limit used above for lowering the floor.
    const float cs = std::max(0.01f, s.cellSize), ch = std::max(0.01f, s.cellHeight);
    g[kCellSize] = cs;
    g[kCellHeight] = ch;
    std::copy(bmin, bmin + 3, g.begin() + kMinX);
    std::copy(bmax, bmax + 3, g.begin() + kMaxX);
    // Rounds to the nearest cell as rcCalcGridSize does: an extent of 10 with 0.3 cells gives
    // int(33.33 + 0.5) = 33. The grid's height runs along z, not upwards.
    g[kWidth] = static_cast<float>(static_cast<int>((bmax[0] - bmin[0]) / cs + 0.5f));
    g[kHeight] = static_cast<float>(static_cast<int>((bmax[2] - bmin[2]) / cs + 0.5f));
    // Height and radius round up and climb rounds down, in favour of clearance: 0.25 cells turn a
    // height of 1.9 into ceil(7.6) = 8 and a climb of 0.6 into floor(2.4) = 2.
    g[kWalkableHeight] = static_cast<float>(static_cast<int>(std::ceil(s.agentHeight / ch)));
    g[kWalkableClimb] = static_cast<float>(static_cast<int>(std::floor(s.maxClimb / ch)));
    g[kWalkableRadius] = static_cast<float>(static_cast<int>(std::ceil(s.agentRadius / cs)));
    g[kMaxEdgeLen] = static_cast<float>(static_cast<int>(kMaxEdgeLength / cs));
    g[kMaxError] = kMaxSimplificationError;
    g[kMinRegionArea] = kMinRegionCells;
    g[kMergeRegionArea] = kMergeRegionCells;
    g[kVertsPerPoly] = kMaxVertsPerPoly;
    g[kDetailSampleDist] = cs * 6;
    g[kDetailSampleMaxError] = ch;
    // The agent's sizes again, this time in world units beside the rounded cell counts.
    g[kAgentHeight] = s.agentHeight;
    g[kAgentRadius] = s.agentRadius;
    g[kAgentClimb] = s.maxClimb;
    return g;
}

// Ground where the slope allows; obstacles stay null area and only block.
std::vector<unsigned char> walkableAreas(const NavMeshBuilder& geometry, float maxSlope) {
    const std::vector<float>& v = geometry.vertices();
    const std::vector<int>& idx = geometry.indices();
    const std::size_t ntris = idx.size() / 3;
    std::vector<unsigned char> areas(ntris, 0);
    const float minUp = std::cos(maxSlope / 180.0f * 3.14159265f);
    for (std::size_t t = 0; t < ntris; ++t) {
        if (!geometry.walkable()[t]) continue;
        const float* a = &v[static_cast<std::size_t>(idx[t * 3]) * 3];
        const float* b = &v[static_cast<std::size_t>(idx[t * 3 + 1]) * 3];
        const float* c = &v[static_cast<std::size_t>(idx[t * 3 + 2]) * 3];
        const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                            e0[0] * e1[1] - e0[1] * e1[0]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // The same test as the native build's: the normal's sign is dropped, so winding does not
        // matter, and a triangle without area fails the length check and stays 0.
        if (len > 0 && std::fabs(n[1] / len) >= minUp) areas[t] = kWalkableArea;
    }
    return areas;
}

// As the native crowd has them: a scene's neighbour range, when set, stands for every agent's own.
std::array<float, 8> packParams(const NavAgentParams& p, float neighbourRange) {
    return {p.radius,
            p.height,
            p.maxAcceleration,
            p.maxSpeed,
            neighbourRange > 0 ? neighbourRange : p.collisionQueryRange,
            p.pathOptimizationRange,
            p.separationWeight,
            static_cast<float>(p.avoidanceQuality)};
}

}  // namespace

std::unique_ptr<NavBackend> NavBackend::create() { return std::make_unique<NavWebBackend>(); }

NavWebBackend::~NavWebBackend() { release(); }

bool NavWebBackend::build(const NavMeshBuilder& geometry, const NavBuildSettings& settings,
                          const NavCrowdSettings& crowd, std::string& error) {
    // Comes before the geometry check, so that a failed build leaves no world at all instead of
    // the previous level.
    release();
    neighbourRange_ = crowd.neighbourRange;
    if (geometry.empty()) return error = "no walkable geometry", false;
    const Grid grid = makeGrid(geometry, settings);
    const std::vector<unsigned char> areas = walkableAreas(geometry, settings.maxSlope);
    // Three bytes for each avoidance entry, so entry 1 fills bytes 3 to 5. There is room for three
    // entries; a longer settings list needs a larger array.
    std::array<unsigned char, 9> avoidance{};
    for (std::size_t i = 0; i < crowd.avoidance.size(); ++i) {
        avoidance[i * 3] = crowd.avoidance[i].divs;
        avoidance[i * 3 + 1] = crowd.avoidance[i].rings;
        avoidance[i * 3 + 2] = crowd.avoidance[i].depth;
    }
    // Starts zeroed, so that it reads as an empty string if nothing is written to it.
    std::array<char, 256> message{};
    // The areas, grid, avoidance bytes and message are locals, so their pointers hold only until
    // this function returns and must not be kept on the other side.
    world_ = wg_nav_web_build(geometry.vertices().data(), static_cast<int>(geometry.vertices().size() / 3),
                              geometry.indices().data(), areas.data(), static_cast<int>(areas.size()), grid.data(),
                              crowd.maxAgents, crowd.maxAgentRadius, crowd.maxQueryNodes, crowd.velocityBias,
                              avoidance.data(), message.data(), static_cast<int>(message.size()));
    if (world_ < 0) error = message.data();
    return world_ >= 0;
}

// Can be called repeatedly: the handle is reset, so a second call does nothing. 0 counts as a
// valid handle, which is why -1 stands for none.
void NavWebBackend::release() {
    if (world_ >= 0) wg_nav_web_release(world_);
    world_ = -1;
}

int NavWebBackend::polygonCount() const { return world_ >= 0 ? wg_nav_web_polygon_count(world_) : 0; }

bool NavWebBackend::nearestPoint(const Vec3& p, const Vec3& halfExtents, Vec3& out) const {
    if (world_ < 0) return false;
    float pt[3];
    // A Vec3 goes over as a pointer to its x, which needs x, y and z to lie next to each other as
    // floats. On a miss `out` keeps its value.
    if (!wg_nav_web_nearest(world_, &p.x, &halfExtents.x, pt)) return false;
    out = Vec3(pt[0], pt[1], pt[2]);
    return true;
}

NavPath NavWebBackend::findPath(const Vec3& from, const Vec3& to, const Vec3& halfExtents, int maxPolys,
                                int maxCorners) const {
    NavPath out;
    if (world_ < 0 || maxPolys <= 0) return out;
    // A negative maxCorners counts as 0 both here and in the call, so the buffer and the limit
    // agree. The copy below relies on the returned count staying within that limit.
    std::vector<float> corners(static_cast<std::size_t>(std::max(0, maxCorners)) * 3);
    int count = 0;
    const int found = wg_nav_web_find_path(world_, &from.x, &to.x, &halfExtents.x, maxPolys, std::max(0, maxCorners),
                                           corners.data(), &count);
    out.found = found > 0;
    out.complete = found > 1;
    for (int i = 0; i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) * 3;
        out.corners.emplace_back(corners[k], corners[k + 1], corners[k + 2]);
    }
    return out;
}

int NavWebBackend::addAgent(const Vec3& position, const NavAgentParams& params) {
    const std::array<float, 8> packed = packParams(params, neighbourRange_);
    return wg_nav_web_add_agent(world_, &position.x, packed.data());
}

void NavWebBackend::removeAgent(int agent) { wg_nav_web_remove_agent(world_, agent); }

// Sends the whole set again, so `params` has to be complete and not just hold the changed values.
void NavWebBackend::updateAgent(int agent, const NavAgentParams& params) {
    const std::array<float, 8> packed = packParams(params, neighbourRange_);
    wg_nav_web_update_agent(world_, agent, packed.data());
}

void NavWebBackend::haltAgent(int agent) { wg_nav_web_halt_agent(world_, agent); }

// `onMesh` is written only when the request succeeds; on false the caller's value stands.
bool NavWebBackend::requestMoveTarget(int agent, const Vec3& target, const Vec3& halfExtents, Vec3& onMesh) {
    float pt[3];
    if (!wg_nav_web_request_target(world_, agent, &target.x, &halfExtents.x, pt)) return false;
    onMesh = Vec3(pt[0], pt[1], pt[2]);
    return true;
}

void NavWebBackend::resetMoveTarget(int agent) { wg_nav_web_reset_target(world_, agent); }

void NavWebBackend::step(float dt) { wg_nav_web_step(world_, dt); }

NavAgentState NavWebBackend::agentState(int agent) const {
    // Position comes in 0 to 2, velocity in 3 to 5, and 6 is nonzero while the target is valid.
    float s[7];
    wg_nav_web_agent_state(world_, agent, s);
    NavAgentState state;
    state.position = Vec3(s[0], s[1], s[2]);
    state.velocity = Vec3(s[3], s[4], s[5]);
    state.targetValid = s[6] != 0;
    return state;
}

NavCorners NavWebBackend::agentCorners(int agent) const {
    float points[NavCorners::kMax * 3];
    int reachesEnd = 0;
    NavCorners c;
    // Caps the count at what the buffer holds, so that the loop below stays inside both arrays.
    c.count = std::min(wg_nav_web_agent_corners(world_, agent, points, &reachesEnd), NavCorners::kMax);
    for (int i = 0; i < c.count; ++i)
        c.points[static_cast<std::size_t>(i)] = Vec3(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    c.reachesEnd = reachesEnd != 0;
    return c;
}

}  // namespace wg
