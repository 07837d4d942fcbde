// NavMeshSystem: the scene's navigation mesh and agent crowd. The mesh is built with Recast when
// the scene has loaded (afterLoad), from enabled static colliders: those marked `walkable` are
// ground, the other solid ones are obstacles; moving things (bodies, movers, agents) and
// triggers are left out. Agents move in the animate phase. One per scene: scene.system<NavMeshSystem>().
// The navigation library itself sits behind a NavBackend (native or web).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBackend.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/scene/SceneSystem.h"

namespace wg {

class NavAgent;
class Scene;

class NavMeshSystem : public SceneSystem {
public:
    NavMeshSystem();
    ~NavMeshSystem() override;

    void afterLoad(Scene& scene) override { build(scene); }
    void beforeUnload(Scene&) override { release(); }
    void animate(Scene& scene, float dt) override;
    int order() const override { return 10; }  // after animators

    // (Re)builds the mesh from the scene's colliders and settings; enabled agents rejoin it.
    // Returns false (and logs why) when there is nothing to walk on.
    bool build(Scene& scene);
    void release();
    bool hasNavMesh() const { return backend_->ready(); }
    double lastBuildMilliseconds() const { return lastBuildMs_; }
    int polygonCount() const { return backend_->polygonCount(); }

    // Nearest point of the mesh within `halfExtents` of `p`.
    bool nearestPoint(const Vec3& p, const Vec3& halfExtents, Vec3& out) const;
    // Whether an agent can walk from `from` to `to` (each snapped to the mesh within `halfExtents`):
    // a complete path, not one that stops at the nearest reachable spot.
    bool reachable(const Vec3& from, const Vec3& to, const Vec3& halfExtents) const;
    // The corners of the walk between the mesh points nearest `from` and `to`, the first being
    // the start; empty when either is off the mesh or no path leaves the start. A goal out of
    // reach gives the walk to the nearest spot that can be reached.
    std::vector<Vec3> pathCorners(const Vec3& from, const Vec3& to, const Vec3& halfExtents) const;

    const NavBuildSettings& settings() const { return settings_; }
    int avoidanceQuality() const { return avoidanceQuality_; }
    NavBackend& backend() { return *backend_; }
    const NavBackend& backend() const { return *backend_; }

    // For NavAgent.
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);

private:
    void readSettings(Scene& scene);
    void collectGeometry(Scene& scene, NavMeshBuilder& builder) const;
    NavCrowdSettings crowdSettings() const;

    // This frame's steering per agent by its distance from the main camera: the level's avoidance
    // quality, or none beyond avoidanceRange; full path following, or coarse beyond steeringRange.
    // Agents hovering at a range keep what they have until they are kSteeringHysteresis inside it.
    struct SteeringByDistance {
        struct Range {
            bool on = false;
            float farSq = 0, nearSq = 0;
            static Range of(float range);  // off for 0
            bool beyond(float distanceSq, bool wasBeyond) const;
        };
        int quality = 0;
        Vec3 viewer{0};
        Range avoidance, coarse;
        int qualityFor(const NavAgent& agent) const;
        bool coarseFor(const NavAgent& agent) const;
    };
    SteeringByDistance steeringByDistance(const Scene& scene) const;

    std::unique_ptr<NavBackend> backend_;
    std::vector<NavAgent*> agents_;  // enabled agents, on the mesh or not
    NavBuildSettings settings_;
    int avoidanceQuality_ = 1;
    int maxAgents_ = 1024;
    float neighbourRange_ = 0;
    float avoidanceRange_ = 0;
    float steeringRange_ = 0;
    double lastBuildMs_ = 0;
};

}  // namespace wg
