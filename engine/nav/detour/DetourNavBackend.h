// DetourNavBackend: the native backend, Recast's build and DetourCrowd linked in. Its mesh is
// open to native-only tools (a benchmark's own crowd) through navMesh().
#pragma once

#include <memory>

#include "engine/nav/NavBackend.h"
#include "engine/nav/detour/FarSteering.h"
#include "engine/nav/detour/RecastMeshBuild.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace wg {

// Agent calls use the crowd without checking for it, so they are valid only between a successful
// build and the next release. nearestPoint, findPath and polygonCount may be called at any time
// and report nothing found, or 0, without a mesh.
class DetourNavBackend : public NavBackend {
public:
    DetourNavBackend();
    ~DetourNavBackend() override;

    bool build(const NavMeshBuilder& geometry, const NavBuildSettings& settings, const NavCrowdSettings& crowd,
               std::string& error) override;
    void release() override;
    bool ready() const override { return query_ != nullptr; }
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

    // The backend keeps ownership: the pointer is null without a mesh and dangles after release or
    // a rebuild.
    dtNavMesh* navMesh() const { return mesh_.get(); }

private:
    // The deleters' bodies are in the source file, so this header gets by with forward
    // declarations of the Detour classes.
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };

    bool createCrowd(const NavCrowdSettings& settings);
    const dtQueryFilter& filter() const;

    // Members are destroyed in reverse order, so declaring the mesh first makes it outlive the
    // query and the crowd that point to it.
    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    // Kept from build because agents added or updated later need it for their parameters.
    float neighbourRange_ = 0;
    FarSteering farSteering_;
};

}  // namespace wg
