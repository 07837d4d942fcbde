// FarSteering: a cheaper way for a crowd's far agents to follow their paths. DetourCrowd walks each
// agent's corridor for its next corners every update, the largest part of what an agent costs; an
// agent nobody looks at closely does as well heading for its next corner looked up a few times a
// second. Such an agent is handed to the crowd as velocity-driven, so the crowd skips its corner
// search and path checks but still moves it along the mesh, keeps it apart from its neighbours and
// resolves collisions. The crowd cuts a velocity-driven agent's corridor down to the polygon it
// stands on, so the path to the target is kept here and brought up to the agent's polygon whenever
// it is read; the agent takes up full steering again where it stands, without planning anew.
//
// Between two look-ups an agent's heading stands, and a step reads nothing of it but a countdown:
// a crowd of thousands is more than the cache holds, and every line read per agent shows.
//
// prepare() comes right before each crowd update; every other change to an agent's target comes
// after release() or setWanted(false), so that no agent is left velocity-driven by what was kept
// here for a target it no longer has.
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
    // Corners are looked up again after at most this many steps, and every step within two radii
    // of the next one.
    static constexpr int kRefreshSteps = 6;

    void reset(int maxAgents);
    // Whether `agent` may steer coarsely; taking it away hands it back to the crowd's steering now.
    void setWanted(dtCrowd& crowd, int agent, bool wanted);
    // Hands the agent back to the crowd's steering, its path whole, before a new target or none
    // replaces it.
    void release(dtCrowd& crowd, int agent);
    // Its speed or size changed: its heading is worked out again at the next step.
    void touch(int agent);
    // Takes on wanted agents walking a whole path, and heads those it steers whose look-up is due.
    void prepare(dtCrowd& crowd, const dtNavMeshQuery& query, const dtQueryFilter& filter, float dt);
    // Steered here, the agent still counts as walking a valid path.
    bool steers(int agent) const { return valid(agent) && hot_[static_cast<std::size_t>(agent)].active; }

private:
    struct Countdown {
        int stepsLeft = 0;  // to the agent's next look-up
        bool wanted = false;
        bool active = false;
    };
    struct Kept {
        dtPolyRef targetRef = 0;
        float targetPos[3] = {0, 0, 0};  // the crowd's request
        float pathEnd[3] = {0, 0, 0};    // where the corridor ends (inside the last polygon)
        std::vector<dtPolyRef> path;     // from path[first] (the agent's polygon) to the target's
        std::size_t first = 0;
    };

    bool valid(int agent) const { return agent >= 0 && agent < static_cast<int>(hot_.size()); }
    void lookUp(dtCrowd& crowd, int agent, const dtNavMeshQuery& query, const dtQueryFilter& filter, float dt);
    void handBack(dtCrowd& crowd, int agent);
    void planAnew(dtCrowd& crowd, int agent);
    static bool takeOver(const dtCrowdAgent& ag, Kept& k);
    // False when the kept path has grown past what the crowd's corridor holds.
    static bool restoreCorridor(dtCrowdAgent& ag, Kept& k);
    // Steps to the next look-up; 0 when the kept path gives no corner to head for, or none that
    // leads to its end.
    static int steer(dtCrowdAgent& ag, Kept& k, const dtNavMeshQuery& query, const dtQueryFilter& filter, float dt);
    static void moveStart(Kept& kept, dtPolyRef standingOn);

    std::vector<Countdown> hot_;
    std::vector<Kept> kept_;
    std::vector<int> wanted_;  // agents that may steer coarsely, in the order they were allowed to
};

}  // namespace wg
