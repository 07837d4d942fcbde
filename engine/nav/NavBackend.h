// NavBackend: what NavMeshSystem and NavAgent need from a navigation library: a navmesh built
// from a triangle soup, queries on it, and a crowd of agents stepped together. Natively that is
// Recast and DetourCrowd linked in; on the web the same libraries built for the browser and called
// through JavaScript. Game code never sees a backend; it talks to NavMeshSystem and NavAgent.
//
// Every agent anticipates turns, shortens its path through the polygons it can see and keeps
// apart from its neighbours; velocity-sampling avoidance is per agent (NavAgentParams).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuilder.h"

namespace wg {

// Velocity-sampling settings of one avoidance quality level (divisions, rings, depth).
struct NavAvoidanceLevel {
    unsigned char divs = 0, rings = 0, depth = 0;
};

struct NavCrowdSettings {
    int maxAgents = 0;
    float maxAgentRadius = 0;
    int maxQueryNodes = 0;  // search nodes of the mesh query (paths, nearest points)
    float velocityBias = 0;
    std::array<NavAvoidanceLevel, 3> avoidance{};  // quality levels 1..3
    float neighbourRange = 0;  // > 0: every agent's neighbour and wall search, instead of its own
};

// What an agent compares each frame to see whether the crowd needs telling comes first: NavAgent
// keeps these beside the fields it reads every frame, in one cache line.
struct NavAgentParams {
    float radius = 0;
    float height = 0;
    float maxAcceleration = 0;
    float maxSpeed = 0;
    int avoidanceQuality = 0;  // 0: none; 1..3 picks NavCrowdSettings::avoidance
    // Heads for its path's next corner looked up a few times a second instead of every step (an
    // agent far from the camera); a backend without such a mode steers it as any other.
    bool coarseSteering = false;
    float collisionQueryRange = 0;
    float pathOptimizationRange = 0;
    float separationWeight = 0;
};

struct NavAgentState {
    Vec3 position{0};
    Vec3 velocity{0};
    bool targetValid = false;  // walking a path toward an accepted target
};

// The next few corners of an agent's path; `reachesEnd` when the last one is the path's end.
struct NavCorners {
    static constexpr int kMax = 4;
    std::array<Vec3, kMax> points{};
    int count = 0;
    bool reachesEnd = false;
};

struct NavPath {
    bool found = false;     // a path leaves the start polygon
    bool complete = false;  // and ends in the goal's polygon, not the nearest reachable one
    std::vector<Vec3> corners;
};

class NavBackend {
public:
    // The backend this build links in.
    static std::unique_ptr<NavBackend> create();

    virtual ~NavBackend() = default;

    // Mesh, query and crowd; on failure nothing is kept and `error` says why.
    virtual bool build(const NavMeshBuilder& geometry, const NavBuildSettings& settings, const NavCrowdSettings& crowd,
                       std::string& error) = 0;
    virtual void release() = 0;
    virtual bool ready() const = 0;
    virtual int polygonCount() const = 0;

    virtual bool nearestPoint(const Vec3& p, const Vec3& halfExtents, Vec3& out) const = 0;
    // From the mesh point nearest `from` to the one nearest `to` (each within `halfExtents`), over
    // at most `maxPolys` polygons, with up to `maxCorners` corners (0: none wanted).
    virtual NavPath findPath(const Vec3& from, const Vec3& to, const Vec3& halfExtents, int maxPolys,
                             int maxCorners) const = 0;

    // Agents are indices into the crowd; -1 when it is full.
    virtual int addAgent(const Vec3& position, const NavAgentParams& params) = 0;
    virtual void removeAgent(int agent) = 0;
    virtual void updateAgent(int agent, const NavAgentParams& params) = 0;
    // Drops the agent's velocity at once instead of letting it decelerate.
    virtual void haltAgent(int agent) = 0;
    // Targets the mesh point nearest `target` within `halfExtents`, returned in `onMesh`.
    virtual bool requestMoveTarget(int agent, const Vec3& target, const Vec3& halfExtents, Vec3& onMesh) = 0;
    virtual void resetMoveTarget(int agent) = 0;
    virtual void step(float dt) = 0;
    virtual NavAgentState agentState(int agent) const = 0;
    virtual NavCorners agentCorners(int agent) const = 0;
};

}  // namespace wg
