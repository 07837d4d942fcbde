/*
 * Implements the navigation backend on Detour's mesh, query and crowd objects. build creates them
 * in that order, since the query and the crowd both refer to the mesh, and undoes everything if a
 * step fails. Agent calls translate parameters and state between the engine's types and Detour's,
 * and pass through farSteering_, which has to hear of an agent's changes along with the crowd.
 * Spatial queries snap their points to the mesh first and use the crowd's own filter, so that a
 * path found here obeys the same rules as a walking agent.
 */
#include "engine/nav/detour/DetourNavBackend.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace wg {
namespace {

// agentCorners copies the crowd's corners into a fixed array, so the two limits have to agree for
// none to be lost.
static_assert(NavCorners::kMax == DT_CROWDAGENT_MAX_CORNERS);

Vec3 fromDt(const float* v) { return Vec3(v[0], v[1], v[2]); }

dtCrowdAgentParams toDt(const NavAgentParams& p, float neighbourRange) {
    dtCrowdAgentParams params;
    // Zeroes the fields not set below as well, among them the query filter type, which keeps
    // agents on filter 0, the one the queries here use.
    std::memset(&params, 0, sizeof(params));
    params.radius = p.radius;
    params.height = p.height;
    params.maxAcceleration = p.maxAcceleration;
    params.maxSpeed = p.maxSpeed;
    // A crowd-wide range above 0 replaces the agent's own: with 3 set, an agent asking for 2
    // searches 3 units.
    params.collisionQueryRange = neighbourRange > 0 ? neighbourRange : p.collisionQueryRange;
    params.pathOptimizationRange = p.pathOptimizationRange;
    params.separationWeight = p.separationWeight;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                         (p.avoidanceQuality > 0 ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    // Quality levels count from 1 but Detour's parameter slots from 0, so level 3 uses slot 2. At
    // quality 0 the avoidance flag above is off and the slot does not matter.
    params.obstacleAvoidanceType = static_cast<unsigned char>(p.avoidanceQuality > 0 ? p.avoidanceQuality - 1 : 0);
    return params;
}

}  // namespace

std::unique_ptr<NavBackend> NavBackend::create() { return std::make_unique<DetourNavBackend>(); }

// Detour allocates these objects through its own allocator, so they must go back through its
// matching free functions, not through delete.
void DetourNavBackend::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void DetourNavBackend::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

DetourNavBackend::DetourNavBackend() = default;
DetourNavBackend::~DetourNavBackend() = default;

// Needs a crowd. The public queries test query_ first, which suffices because build leaves the
// query and the crowd either both present or both absent.
const dtQueryFilter& DetourNavBackend::filter() const { return *crowd_->getFilter(0); }

bool DetourNavBackend::build(const NavMeshBuilder& geometry, const NavBuildSettings& settings,
                             const NavCrowdSettings& crowd, std::string& error) {
    release();
    neighbourRange_ = crowd.neighbourRange;
    mesh_ = buildRecastMesh(geometry, settings, error);
    if (!mesh_) return false;
    query_.reset(dtAllocNavMeshQuery());
    // The crowd is only attempted once the query has initialised. Either failure releases the mesh
    // too, so ready() cannot report a half-built backend.
    if (dtStatusFailed(query_->init(mesh_.get(), crowd.maxQueryNodes)) || !createCrowd(crowd)) {
        release();
        error = "query or crowd setup failed";
        return false;
    }
    return true;
}

bool DetourNavBackend::createCrowd(const NavCrowdSettings& settings) {
    crowd_.reset(dtAllocCrowd());
    if (!crowd_->init(settings.maxAgents, settings.maxAgentRadius, mesh_.get())) return false;
    farSteering_.reset(settings.maxAgents);
    // Starts from Detour's defaults in slot 0, so the fields not overwritten below, such as the
    // weights, keep their values in the three slots.
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    for (int i = 0; i < static_cast<int>(settings.avoidance.size()); ++i) {
        params.velBias = settings.velocityBias;
        params.adaptiveDivs = settings.avoidance[i].divs;
        params.adaptiveRings = settings.avoidance[i].rings;
        params.adaptiveDepth = settings.avoidance[i].depth;
        crowd_->setObstacleAvoidanceParams(i, &params);
    }
    return true;
}

// The crowd and the query hold plain pointers to the mesh, so the mesh goes last.
void DetourNavBackend::release() {
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

int DetourNavBackend::polygonCount() const {
    if (!mesh_) return 0;
    const dtNavMesh& m = *mesh_;
    int n = 0;
    // getMaxTiles counts slots, not tiles in use; an empty slot has no header and is skipped.
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

bool DetourNavBackend::nearestPoint(const Vec3& p, const Vec3& halfExtents, Vec3& out) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float pt[3];
    const float center[3] = {p.x, p.y, p.z}, ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    // Detour reports success even when no polygon lies in the search box; the reference then stays
    // 0, so both have to be tested.
    if (dtStatusFailed(query_->findNearestPoly(center, ext, &filter(), &ref, pt)) || !ref) return false;
    out = Vec3(pt[0], pt[1], pt[2]);
    return true;
}

// Works in two stages: a search from polygon to polygon, then, if corners are wanted, pulling that
// corridor into a straight path. Each failure before the corridor is found returns a path with
// found still false.
NavPath DetourNavBackend::findPath(const Vec3& from, const Vec3& to, const Vec3& halfExtents, int maxPolys,
                                   int maxCorners) const {
    NavPath out;
    if (!query_ || maxPolys <= 0) return out;
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef start = 0, end = 0;
    float sa[3], sb[3];
    if (dtStatusFailed(query_->findNearestPoly(a, ext, &filter(), &start, sa)) || !start) return out;
    if (dtStatusFailed(query_->findNearestPoly(b, ext, &filter(), &end, sb)) || !end) return out;
    std::vector<dtPolyRef> path(static_cast<std::size_t>(maxPolys));
    int count = 0;
    const dtStatus status = query_->findPath(start, end, sa, sb, &filter(), path.data(), &count, maxPolys);
    if (!dtStatusSucceed(status) || count <= 0) return out;
    out.found = true;
    // Detour also succeeds with a path to the nearest polygon it could reach, or with one cut at
    // maxPolys. Hence both tests: the partial flag must be clear and the last polygon must be the
    // goal's.
    out.complete = !(status & DT_PARTIAL_RESULT) && path[static_cast<std::size_t>(count - 1)] == end;
    if (maxCorners <= 0) return out;
    std::vector<float> corners(static_cast<std::size_t>(maxCorners) * 3);
    int cornerCount = 0;
    query_->findStraightPath(sa, sb, path.data(), count, corners.data(), nullptr, nullptr, &cornerCount, maxCorners);
    for (int i = 0; i < cornerCount; ++i) out.corners.push_back(fromDt(&corners[static_cast<std::size_t>(i) * 3]));
    return out;
}

int DetourNavBackend::addAgent(const Vec3& position, const NavAgentParams& params) {
    const dtCrowdAgentParams p = toDt(params, neighbourRange_);
    // Passing &position.x relies on Vec3 holding x, y and z as consecutive floats.
    const int agent = crowd_->addAgent(&position.x, &p);
    farSteering_.setWanted(*crowd_, agent, params.coarseSteering);
    return agent;
}

void DetourNavBackend::removeAgent(int agent) {
    // Coarse steering is ended while the index still names this agent; once removed, the crowd may
    // give the same index to a new one.
    farSteering_.setWanted(*crowd_, agent, false);
    crowd_->removeAgent(agent);
}

void DetourNavBackend::updateAgent(int agent, const NavAgentParams& params) {
    const dtCrowdAgentParams p = toDt(params, neighbourRange_);
    crowd_->updateAgentParameters(agent, &p);
    farSteering_.setWanted(*crowd_, agent, params.coarseSteering);
    farSteering_.touch(agent);
}

// All three velocities are cleared: the crowd accelerates vel toward nvel, which comes from dvel,
// so a leftover in one of them could carry on into the motion.
void DetourNavBackend::haltAgent(int agent) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    std::fill(ag->vel, ag->vel + 3, 0.0f);
    std::fill(ag->nvel, ag->nvel + 3, 0.0f);
    std::fill(ag->dvel, ag->dvel + 3, 0.0f);
}

bool DetourNavBackend::requestMoveTarget(int agent, const Vec3& target, const Vec3& halfExtents, Vec3& onMesh) {
    dtPolyRef ref = 0;
    float pt[3];
    // A target off the mesh returns here, before anything about the agent has changed, so its
    // present walk goes on.
    if (dtStatusFailed(query_->findNearestPoly(&target.x, &halfExtents.x, &filter(), &ref, pt)) || !ref) return false;
    farSteering_.release(*crowd_, agent);
    if (!crowd_->requestMoveTarget(agent, ref, pt)) return false;
    onMesh = fromDt(pt);
    return true;
}

void DetourNavBackend::resetMoveTarget(int agent) {
    farSteering_.release(*crowd_, agent);
    crowd_->resetMoveTarget(agent);
}

void DetourNavBackend::step(float dt) {
    // Comes before the update so that the crowd's step already works with what was prepared for
    // the coarsely steered agents.
    farSteering_.prepare(*crowd_, *query_, filter(), dt);
    crowd_->update(dt, nullptr);
}

NavAgentState DetourNavBackend::agentState(int agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent);
    NavAgentState s;
    s.position = fromDt(ag->npos);
    s.velocity = fromDt(ag->vel);
    // An agent steered by farSteering_ counts as walking to its target even when the crowd's own
    // target state is not VALID.
    s.targetValid = ag->targetState == DT_CROWDAGENT_TARGET_VALID || farSteering_.steers(agent);
    return s;
}

NavCorners DetourNavBackend::agentCorners(int agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent);
    NavCorners c;
    c.count = std::min(ag->ncorners, NavCorners::kMax);
    for (int i = 0; i < c.count; ++i) c.points[static_cast<std::size_t>(i)] = fromDt(&ag->cornerVerts[i * 3]);
    // Testing the count first keeps an agent without corners from reading index -1.
    c.reachesEnd = c.count > 0 && (ag->cornerFlags[c.count - 1] & DT_STRAIGHTPATH_END);
    return c;
}

}  // namespace wg
