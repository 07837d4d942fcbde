#include "engine/nav/detour/FarSteering.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

namespace wg {
namespace {

// Within this many radii of its path's end an agent slows down, as the crowd's own steering does.
constexpr float kSlowDownRadii = 2;
// An agent this close to its next corner (in radii) looks its corners up every step until it has
// turned it, as the crowd's own steering would. No less than kSlowDownRadii, so that the slowing
// for the path's end is worked out afresh every step.
constexpr float kNearCornerRadii = kSlowDownRadii;
// How far along its kept path an agent's new polygon is looked for, either way, before it is
// taken as a step off the path.
constexpr std::size_t kPathSearch = 8;
// A kept path no longer than the crowd's corridors (DetourCrowd's 256 polygons, less one).
constexpr std::size_t kMaxKeptPath = 255;
// How near the path's end its last corner must be to count as reaching it.
constexpr float kEndTolerance = 0.1f;

// Toward the next corner, bending early toward the one after, as the crowd's turn anticipation does.
void steerDirection(const dtCrowdAgent& ag, float* dir) {
    float toFirst[3];
    dtVsub(toFirst, &ag.cornerVerts[0], ag.npos);
    toFirst[1] = 0;
    if (ag.ncorners > 1) {
        float toSecond[3];
        dtVsub(toSecond, &ag.cornerVerts[3], ag.npos);
        toSecond[1] = 0;
        const float firstLen = dtVlen(toFirst), secondLen = dtVlen(toSecond);
        if (secondLen > 0.001f) dtVscale(toSecond, toSecond, 1.0f / secondLen);
        dtVmad(toFirst, toFirst, toSecond, -firstLen * 0.5f);
        toFirst[1] = 0;
    }
    dtVcopy(dir, toFirst);
    if (dtVlen(dir) > 0.0001f) dtVnormalize(dir);
}

// A kept path whose polygons no longer join up (the agent crossed two in one step) yields corners
// that end short of the path's end: following them would stand the agent there for good.
bool endsShort(const dtCrowdAgent& ag, const float* pathEnd) {
    const int last = ag.ncorners - 1;
    return (ag.cornerFlags[last] & DT_STRAIGHTPATH_END) && dtVdist2DSqr(&ag.cornerVerts[last * 3], pathEnd) > dtSqr(kEndTolerance);
}

float arrivalScale(const dtCrowdAgent& ag) {
    const float slowDown = ag.params.radius * kSlowDownRadii;
    if (ag.ncorners == 0 || slowDown <= 0) return 1;
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return 1;
    return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), slowDown) / slowDown;
}

// Until it comes within two radii of its next corner, as far as its speed takes it; at least the
// next step, at most kRefreshSteps.
int stepsToNextLook(const dtCrowdAgent& ag, float dt) {
    const float stride = ag.params.maxSpeed * dt;
    if (stride <= 0) return FarSteering::kRefreshSteps;
    const float toNear = dtVdist2D(ag.npos, &ag.cornerVerts[0]) - ag.params.radius * kNearCornerRadii;
    if (toNear <= 0) return 1;
    return static_cast<int>(std::clamp(toNear / stride, 1.0f, static_cast<float>(FarSteering::kRefreshSteps)));
}

}  // namespace

void FarSteering::reset(int maxAgents) {
    const auto n = static_cast<std::size_t>(std::max(0, maxAgents));
    hot_.assign(n, Countdown{});
    kept_.assign(n, Kept{});
    wanted_.clear();
}

void FarSteering::setWanted(dtCrowd& crowd, int agent, bool wanted) {
    if (!valid(agent)) return;
    Countdown& c = hot_[static_cast<std::size_t>(agent)];
    if (c.wanted == wanted) return;
    c.wanted = wanted;
    if (wanted) {
        wanted_.push_back(agent);
        c.stepsLeft = 1 + agent % kRefreshSteps;  // spread the look-ups over the steps
        return;
    }
    std::erase(wanted_, agent);
    if (c.active) handBack(crowd, agent);
}

void FarSteering::release(dtCrowd& crowd, int agent) {
    if (steers(agent)) handBack(crowd, agent);
}

void FarSteering::touch(int agent) {
    if (steers(agent)) hot_[static_cast<std::size_t>(agent)].stepsLeft = 1;
}

void FarSteering::prepare(dtCrowd& crowd, const dtNavMeshQuery& query, const dtQueryFilter& filter, float dt) {
    for (const int i : wanted_) {
        Countdown& c = hot_[static_cast<std::size_t>(i)];
        if (--c.stepsLeft <= 0) lookUp(crowd, i, query, filter, dt);
    }
}

void FarSteering::lookUp(dtCrowd& crowd, int agent, const dtNavMeshQuery& query, const dtQueryFilter& filter,
                         float dt) {
    Countdown& c = hot_[static_cast<std::size_t>(agent)];
    Kept& k = kept_[static_cast<std::size_t>(agent)];
    dtCrowdAgent& ag = *crowd.getEditableAgent(agent);
    c.stepsLeft = kRefreshSteps;  // an agent not taken on yet is tried again then
    if (!ag.active || ag.state != DT_CROWDAGENT_STATE_WALKING) return;
    if (!c.active) {
        if (!takeOver(ag, k)) return;
        c.active = true;
    }
    const int steps = steer(ag, k, query, filter, dt);
    if (steps == 0) return planAnew(crowd, agent);
    c.stepsLeft = steps;
}

// Lost the way (a path that no longer leads anywhere, or grew past what a corridor holds): the
// crowd plans the agent's path to the same target again and steers it until it has one.
void FarSteering::planAnew(dtCrowd& crowd, int agent) {
    hot_[static_cast<std::size_t>(agent)].active = false;
    const Kept& k = kept_[static_cast<std::size_t>(agent)];
    crowd.requestMoveTarget(agent, k.targetRef, k.targetPos);
}

// Only an agent walking a whole path to its target, with corners from its last update.
bool FarSteering::takeOver(const dtCrowdAgent& ag, Kept& k) {
    const int count = ag.corridor.getPathCount();
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.partial || ag.ncorners == 0 || count == 0 ||
        ag.corridor.getLastPoly() != ag.targetRef)
        return false;
    k.targetRef = ag.targetRef;
    dtVcopy(k.targetPos, ag.targetPos);
    dtVcopy(k.pathEnd, ag.corridor.getTarget());
    k.path.assign(ag.corridor.getPath(), ag.corridor.getPath() + count);
    k.first = 0;
    return true;
}

void FarSteering::handBack(dtCrowd& crowd, int agent) {
    dtCrowdAgent& ag = *crowd.getEditableAgent(agent);
    Kept& k = kept_[static_cast<std::size_t>(agent)];
    if (!restoreCorridor(ag, k)) return planAnew(crowd, agent);
    hot_[static_cast<std::size_t>(agent)].active = false;
    ag.partial = false;
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetRef = k.targetRef;
    dtVcopy(ag.targetPos, k.targetPos);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetReplanTime = 0;
}

// The crowd keeps a velocity-driven agent's corridor down to the polygon it stands on; the kept
// path is brought up to that polygon only here, which is as often as it is read.
bool FarSteering::restoreCorridor(dtCrowdAgent& ag, Kept& k) {
    moveStart(k, ag.corridor.getFirstPoly());
    if (k.path.size() - k.first > kMaxKeptPath) return false;
    ag.corridor.setCorridor(k.pathEnd, k.path.data() + k.first, static_cast<int>(k.path.size() - k.first));
    return true;
}

int FarSteering::steer(dtCrowdAgent& ag, Kept& k, const dtNavMeshQuery& query, const dtQueryFilter& filter,
                       float dt) {
    if (!restoreCorridor(ag, k)) return 0;
    // findCorners only reads the query's mesh; it is not const in Detour's interface.
    ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                          const_cast<dtNavMeshQuery*>(&query), &filter);
    if (ag.ncorners == 0 || endsShort(ag, k.pathEnd)) return 0;
    float vel[3];
    steerDirection(ag, vel);
    dtVscale(vel, vel, ag.params.maxSpeed * arrivalScale(ag));
    ag.targetState = DT_CROWDAGENT_TARGET_VELOCITY;
    dtVcopy(ag.targetPos, vel);
    return stepsToNextLook(ag, dt);
}

// Between two look-ups the crowd moves an agent a few polygons at most: onward along the path,
// back along it (pushed), or off it, where the polygon goes in front as the crowd's own corridor
// would take it in.
void FarSteering::moveStart(Kept& kept, dtPolyRef standingOn) {
    std::vector<dtPolyRef>& path = kept.path;
    if (!standingOn || path[kept.first] == standingOn) return;
    const std::size_t ahead = std::min(path.size(), kept.first + 1 + kPathSearch);
    for (std::size_t i = kept.first + 1; i < ahead; ++i)
        if (path[i] == standingOn) return void(kept.first = i);
    const std::size_t behind = kept.first > kPathSearch ? kept.first - kPathSearch : 0;
    for (std::size_t i = kept.first; i-- > behind;)
        if (path[i] == standingOn) return void(kept.first = i);
    if (kept.first > 0) {
        path[--kept.first] = standingOn;
    } else {
        path.insert(path.begin(), standingOn);
    }
}

}  // namespace wg
