#include "engine/nav/detour/FarSteering.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

namespace wg {
namespace {

// An agent this close to its next corner (in radii) looks its corners up every step until it has
// turned it, as the crowd's own steering would.
constexpr float kNearCornerRadii = 2;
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

// Slows the agent within two radii of its path's end, as the crowd does.
float arrivalScale(const dtCrowdAgent& ag) {
    const float slowDown = ag.params.radius * 2;
    if (ag.ncorners == 0 || slowDown <= 0) return 1;
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return 1;
    return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), slowDown) / slowDown;
}

}  // namespace

void FarSteering::reset(int maxAgents) {
    slots_.assign(static_cast<std::size_t>(std::max(0, maxAgents)), Slot{});
    wanted_.clear();
}

void FarSteering::setWanted(dtCrowd& crowd, int agent, bool wanted) {
    if (agent < 0 || agent >= static_cast<int>(slots_.size())) return;
    Slot& s = slots_[static_cast<std::size_t>(agent)];
    if (s.wanted == wanted) return;
    s.wanted = wanted;
    if (wanted) {
        wanted_.push_back(agent);
        return;
    }
    std::erase(wanted_, agent);
    if (s.active) handBack(*crowd.getEditableAgent(agent), s);
}

void FarSteering::release(dtCrowd& crowd, int agent) {
    if (!steers(agent)) return;
    handBack(*crowd.getEditableAgent(agent), slots_[static_cast<std::size_t>(agent)]);
}

void FarSteering::prepare(dtCrowd& crowd, const dtNavMeshQuery& query, const dtQueryFilter& filter) {
    for (const int i : wanted_) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        dtCrowdAgent& ag = *crowd.getEditableAgent(i);
        if (!ag.active || ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (!s.active) takeOver(ag, s, i);
        if (s.active && !steer(ag, s, query, filter)) planAnew(crowd, s, i);
    }
}

// Lost the way (a path that no longer leads anywhere, or grew past what a corridor holds): the
// crowd plans the agent's path to the same target again and steers it until it has one.
void FarSteering::planAnew(dtCrowd& crowd, Slot& s, int agent) {
    s.active = false;
    crowd.requestMoveTarget(agent, s.targetRef, s.targetPos);
}

void FarSteering::follow(dtCrowd& crowd) {
    for (const int i : wanted_) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        if (!s.active) continue;
        moveStart(s, crowd.getAgent(i)->corridor.getFirstPoly());
        if (s.path.size() - s.first > kMaxKeptPath) planAnew(crowd, s, i);
    }
}

// Only an agent walking a whole path to its target, with corners from its last update.
void FarSteering::takeOver(dtCrowdAgent& ag, Slot& s, int agent) {
    const int count = ag.corridor.getPathCount();
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.partial || ag.ncorners == 0 || count == 0 ||
        ag.corridor.getLastPoly() != ag.targetRef)
        return;
    s.active = true;
    s.targetRef = ag.targetRef;
    dtVcopy(s.targetPos, ag.targetPos);
    dtVcopy(s.pathEnd, ag.corridor.getTarget());
    s.path.assign(ag.corridor.getPath(), ag.corridor.getPath() + count);
    s.first = 0;
    s.refreshIn = agent % kRefreshSteps;  // spread the look-ups over the steps
}

void FarSteering::handBack(dtCrowdAgent& ag, Slot& s) {
    s.active = false;
    restoreCorridor(ag, s);
    ag.partial = false;
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetRef = s.targetRef;
    dtVcopy(ag.targetPos, s.targetPos);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetReplanTime = 0;
}

void FarSteering::restoreCorridor(dtCrowdAgent& ag, const Slot& s) {
    ag.corridor.setCorridor(s.pathEnd, s.path.data() + s.first, static_cast<int>(s.path.size() - s.first));
}

bool FarSteering::steer(dtCrowdAgent& ag, Slot& s, const dtNavMeshQuery& query, const dtQueryFilter& filter) {
    const float nearSq = dtSqr(ag.params.radius * kNearCornerRadii);
    const bool nearCorner = ag.ncorners > 0 && dtVdist2DSqr(ag.npos, &ag.cornerVerts[0]) < nearSq;
    if (--s.refreshIn <= 0 || nearCorner || ag.ncorners == 0) {
        restoreCorridor(ag, s);
        // findCorners only reads the query's mesh; it is not const in Detour's interface.
        ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                              const_cast<dtNavMeshQuery*>(&query), &filter);
        s.refreshIn = kRefreshSteps;
        if (ag.ncorners == 0 || endsShort(ag, s.pathEnd)) return false;
    }
    float vel[3] = {0, 0, 0};
    if (ag.ncorners > 0) {
        steerDirection(ag, vel);
        dtVscale(vel, vel, ag.params.maxSpeed * arrivalScale(ag));
    }
    ag.targetState = DT_CROWDAGENT_TARGET_VELOCITY;
    dtVcopy(ag.targetPos, vel);
    return true;
}

// The crowd moves an agent to a neighbouring polygon at most each step: onward along the path,
// back along it (pushed), or off it, where the polygon goes in front as the crowd's own corridor
// would take it in.
void FarSteering::moveStart(Slot& s, dtPolyRef standingOn) {
    if (!standingOn || s.path[s.first] == standingOn) return;
    const std::size_t ahead = std::min(s.path.size(), s.first + 1 + kPathSearch);
    for (std::size_t k = s.first + 1; k < ahead; ++k)
        if (s.path[k] == standingOn) return void(s.first = k);
    const std::size_t behind = s.first > kPathSearch ? s.first - kPathSearch : 0;
    for (std::size_t k = s.first; k-- > behind;)
        if (s.path[k] == standingOn) return void(s.first = k);
    if (s.first > 0) {
        s.path[--s.first] = standingOn;
    } else {
        s.path.insert(s.path.begin(), standingOn);
    }
}

}  // namespace wg
