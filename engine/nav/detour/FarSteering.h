// FarSteering: a cheaper way for a crowd's far agents to follow their paths. DetourCrowd walks each
// agent's corridor for its next corners every update, the largest part of what an agent costs; an
// agent nobody looks at closely does as well heading for its next corner looked up a few times a
// second. Such an agent is handed to the crowd as velocity-driven, so the crowd skips its corner
// search and path checks but still moves it along the mesh, keeps it apart from its neighbours and
// resolves collisions. The crowd cuts a velocity-driven agent's corridor down to the polygon it
// stands on, so the path to the target is kept here and follows the agent's polygon; the agent
// takes up full steering again where it stands, without planning anew.
//
// prepare() comes right before each crowd update and follow() right after it; every other change
// to an agent's target comes after release() or setWanted(false), so that no agent is left
// velocity-driven by what was kept here for a target it no longer has.
#pragma once

#include <DetourNavMesh.h>

#include <vector>

class dtCrowd;
struct dtCrowdAgent;
class dtNavMeshQuery;
class dtQueryFilter;

namespace wg {

class FarSteering {
public:
    // Corners are looked up again after this many steps, or sooner once an agent nears its next one.
    static constexpr int kRefreshSteps = 6;

    void reset(int maxAgents);
    // Whether `agent` may steer coarsely; taking it away hands it back to the crowd's steering now.
    void setWanted(dtCrowd& crowd, int agent, bool wanted);
    // Hands the agent back to the crowd's steering, its path whole, before a new target or none
    // replaces it.
    void release(dtCrowd& crowd, int agent);
    // Takes on wanted agents walking a whole path and sets the velocity of those it steers.
    void prepare(dtCrowd& crowd, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    // Keeps each steered agent's path starting at the polygon the crowd moved it onto.
    void follow(dtCrowd& crowd);
    // Steered here, the agent still counts as walking a valid path.
    bool steers(int agent) const {
        return agent >= 0 && agent < static_cast<int>(slots_.size()) && slots_[static_cast<std::size_t>(agent)].active;
    }

private:
    struct Slot {
        bool wanted = false;
        bool active = false;
        int refreshIn = 0;
        dtPolyRef targetRef = 0;
        float targetPos[3] = {0, 0, 0};  // the crowd's request
        float pathEnd[3] = {0, 0, 0};    // where the corridor ends (inside the last polygon)
        std::vector<dtPolyRef> path;     // from path[first] (the agent's polygon) to the target's
        std::size_t first = 0;
    };

    static void takeOver(dtCrowdAgent& ag, Slot& s, int agent);
    static void handBack(dtCrowdAgent& ag, Slot& s);
    static void restoreCorridor(dtCrowdAgent& ag, const Slot& s);
    // False when the kept path gives no corner to head for, or none that leads to its end.
    static bool steer(dtCrowdAgent& ag, Slot& s, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    static void planAnew(dtCrowd& crowd, Slot& s, int agent);
    static void moveStart(Slot& s, dtPolyRef standingOn);

    std::vector<Slot> slots_;
    std::vector<int> wanted_;  // agents that may steer coarsely, in the order they were allowed to
};

}  // namespace wg
