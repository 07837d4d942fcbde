// NavAgent: walks its object over the scene's navmesh toward a destination, steering around the
// other agents (the backend's crowd). The agent owns the object's position while enabled and on the mesh;
// disabled, it leaves the crowd and anything may move the object. Enabling snaps it back onto
// the mesh if it stands within a small tolerance of it; otherwise isOnNavMesh() is false and it
// stays put. Speeds in units per second.
#pragma once

#include "engine/core/Math.h"
#include "engine/nav/NavBackend.h"
#include "engine/scene/Component.h"

namespace wg {

class NavMeshSystem;

class NavAgent : public Component {
public:
    static constexpr float kSnapHorizontal = 0.5f;
    static constexpr float kSnapVertical = 1.0f;

    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 120;  // degrees per second, when updateRotation
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;  // object origin above the mesh surface
    bool isStopped = false;
    bool updateRotation = true;

    void onEnable() override;
    void onDisable() override;

    // Asks for a path; false if the agent is off the mesh or no mesh point is near `target`.
    // Calling it again with the same point (every frame) costs nothing.
    bool setDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    bool hasPath() const;
    void resetPath();
    // Distance left along the path's next corners (0 without a destination).
    float remainingDistance() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // Moves the agent to `position` (snapped to the mesh); false if that is off the mesh.
    bool warp(const Vec3& position);
    Vec3 velocity() const;
    // The velocity-sampling quality the crowd steers this agent with now (0: keeps apart only).
    int avoidanceQuality() const { return crowdIndex_ >= 0 ? params_.avoidanceQuality : 0; }
    // Whether it is far enough from the camera to follow its path coarsely (NavMeshSettings.steeringRange).
    bool coarseSteering() const { return crowdIndex_ >= 0 && params_.coarseSteering; }

private:
    friend class NavMeshSystem;

    void join();
    void leave();
    bool requestPath();
    // What the crowd should have for this agent, from its public fields.
    NavAgentParams wantedParams(int avoidanceQuality, bool coarseSteering) const;
    void pushParameters(NavBackend& backend, int avoidanceQuality, bool coarseSteering);
    void afterCrowdStep(NavBackend& backend, float dt);
    void turnToward(const Vec3& velocity, float dt);

    // What the crowd's passes read of every agent every frame, after the public fields: with the
    // component's header, two cache lines. In a horde the agents are far apart in memory, and a
    // third line was a miss per agent in each pass.
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool pathRequested_ = false;
    Vec3 written_{0};
    Vec3 targetOnMesh_{0};
    NavAgentParams params_;  // as the crowd has them
    NavMeshSystem* system_ = nullptr;
    Vec3 destination_{0};
    Vec3 requested_{0};
};

}  // namespace wg
