// NavWebBackend: the web build's backend. Recast, Detour and DetourCrowd run as their own
// WebAssembly module, which the page loads before ours and hands over as a global (NavWeb.js
// names it); this class prepares what the native build prepares in C++ (the grid, the walkable
// triangles, the agent parameters) and drives that module through the functions of NavWeb.js.
// The build, the queries and the crowd make the same calls in the same order as the native one.
#pragma once

#include "engine/nav/NavBackend.h"

namespace wg {

class NavWebBackend : public NavBackend {
public:
    NavWebBackend() = default;
    ~NavWebBackend() override;
    NavWebBackend(const NavWebBackend&) = delete;
    NavWebBackend& operator=(const NavWebBackend&) = delete;

    bool build(const NavMeshBuilder& geometry, const NavBuildSettings& settings, const NavCrowdSettings& crowd,
               std::string& error) override;
    void release() override;
    bool ready() const override { return world_ >= 0; }
    int polygonCount() const override;

    bool nearestPoint(const Vec3& p, const Vec3& halfExtents, Vec3& out) const override;
    NavPath findPath(const Vec3& from, const Vec3& to, const Vec3& halfExtents, int maxPolys,
                     int maxCorners) const override;

    int addAgent(const Vec3& position, const NavAgentParams& params) override;
    void removeAgent(int agent) override;
    void updateAgent(int agent, const NavAgentParams& params) override;
    void haltAgent(int agent) override;
    bool requestMoveTarget(int agent, const Vec3& target, const Vec3& halfExtents, Vec3& onMesh) override;
    void resetMoveTarget(int agent) override;
    void step(float dt) override;
    NavAgentState agentState(int agent) const override;
    NavCorners agentCorners(int agent) const override;

private:
    int world_ = -1;  // the navigation module's handle of this mesh, query and crowd
    float neighbourRange_ = 0;
};

}  // namespace wg
