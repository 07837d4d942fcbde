/*
 * Ties a scene object to one agent in the navigation backend's crowd. onEnable registers with
 * NavMeshSystem, join snaps the object to the mesh and obtains a crowd index, pushParameters
 * forwards changed settings, and afterCrowdStep copies the simulated position back to the
 * transform. A crowdIndex_ of zero or more means the agent is in the crowd, and code that talks to
 * the backend depends on it. The destination is kept apart from the path request, so it survives
 * leaving and rejoining.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

// Least arrival tolerance, so an agent with a stoppingDistance of 0 can still arrive.
constexpr float kArriveDistance = 0.05f;
constexpr float kSameTarget = 0.01f;
constexpr float kMinTurnSpeed = 0.1f;
// Neighbours and walls are looked for within this many radii: the crowd's usual 8 makes every
// agent of a dense wave examine dozens of others; 4 still sees whoever it could reach this second.
constexpr float kQueryRangeRadii = 4;
constexpr float kPathOptimizationRadii = 30;
constexpr float kSeparationWeight = 2;
const Vec3 kTargetSearch{2, 4, 2};

}  // namespace

void NavAgent::onEnable() {
    system_ = &scene().system<NavMeshSystem>();
    system_->addAgent(*this);
}

void NavAgent::onDisable() {
    if (system_) system_->removeAgent(*this);
}

void NavAgent::join() {
    if (!system_ || !system_->hasNavMesh() || crowdIndex_ >= 0) return;
    const Vec3 feet = transform().position() - Vec3(0, baseOffset, 0);
    Vec3 snapped;
    if (!system_->nearestPoint(feet, Vec3(kSnapHorizontal, kSnapVertical, kSnapHorizontal), snapped)) return;
    const NavAgentParams params = wantedParams(system_->avoidanceQuality(), false);
    const int index = system_->backend().addAgent(snapped, params);
    if (index < 0) {
        Log::warning("NavAgent on '" + gameObject()->path() + "': the crowd is full (NavMeshSettings.maxAgents)");
        return;
    }
    crowdIndex_ = index;
    params_ = params;
    written_ = snapped + Vec3(0, baseOffset, 0);
    transform().setPosition(written_);
    pathRequested_ = false;
    arrived_ = false;
    // Picks up a destination set before the agent was on the mesh, or kept through a warp.
    if (hasDestination_) requestPath();
}

// Keeps hasDestination_, so a later join asks for the path again. The index is cleared even when
// the mesh is already gone.
void NavAgent::leave() {
    if (crowdIndex_ >= 0 && system_ && system_->hasNavMesh()) system_->backend().removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    pathRequested_ = false;
}

// Needs a valid crowdIndex_, which callers check. On failure the destination is kept but no path
// counts as requested, so the next setDestination tries again.
bool NavAgent::requestPath() {
    Vec3 onMesh;
    if (!system_->backend().requestMoveTarget(crowdIndex_, destination_, kTargetSearch, onMesh))
        return pathRequested_ = false;
    requested_ = destination_;
    targetOnMesh_ = onMesh;
    pathRequested_ = true;
    arrived_ = false;
    return true;
}

bool NavAgent::setDestination(const Vec3& target) {
    destination_ = target;
    hasDestination_ = true;
    if (crowdIndex_ < 0) return false;
    // Compared with the last requested point, not the last one passed in, so slow drift adds up: a
    // target creeping 0.004 per call triggers a new request on the third, at 0.012. After arrival
    // the same point returns true without setting off again.
    if (pathRequested_ && glm::distance(target, requested_) < kSameTarget) return true;
    return requestPath();
}

bool NavAgent::hasPath() const { return pathRequested_ && !arrived_; }

void NavAgent::resetPath() {
    hasDestination_ = false;
    pathRequested_ = false;
    arrived_ = false;
    if (crowdIndex_ >= 0) system_->backend().resetMoveTarget(crowdIndex_);
}

// Sums the legs through the known corners, then adds a straight line if they stop short of the
// target. From (0,0,0) through (3,0,0) and (3,0,4) that is 3 + 4 = 7; with the target at (3,0,10)
// and the end not reached, 6 more gives 13. Without usable corners it is the straight distance.
float NavAgent::remainingDistance() const {
    if (!hasDestination_ || crowdIndex_ < 0 || !pathRequested_) return 0;
    const NavBackend& backend = system_->backend();
    const NavAgentState state = backend.agentState(crowdIndex_);
    const Vec3 pos = state.position;
    if (arrived_ || !state.targetValid) return glm::distance(pos, targetOnMesh_);
    const NavCorners corners = backend.agentCorners(crowdIndex_);
    if (corners.count == 0) return glm::distance(pos, targetOnMesh_);
    float d = 0;
    Vec3 prev = pos;
    for (int i = 0; i < corners.count; ++i) {
        const Vec3 corner = corners.points[static_cast<std::size_t>(i)];
        d += glm::distance(prev, corner);
        prev = corner;
    }
    if (!corners.reachesEnd) d += glm::distance(prev, targetOnMesh_);
    return d;
}

// The position has to be set between leave and join, because join reads it from the transform. If
// joining fails, the object stays at `position` outside the crowd.
bool NavAgent::warp(const Vec3& position) {
    if (!system_ || !system_->hasNavMesh()) return false;
    leave();
    transform().setPosition(position);
    join();
    return isOnNavMesh();
}

Vec3 NavAgent::velocity() const {
    if (crowdIndex_ < 0) return Vec3(0);
    return system_->backend().agentState(crowdIndex_).velocity;
}

// Stopping is expressed as a top speed of 0, and negative settings count as 0. The ranges scale
// with the radius: 0.5 gives a query range of 2 and a path optimization range of 15.
NavAgentParams NavAgent::wantedParams(int avoidanceQuality, bool coarseSteering) const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = std::max(0.0f, acceleration);
    p.maxSpeed = isStopped ? 0 : std::max(0.0f, speed);
    p.avoidanceQuality = avoidanceQuality;
    p.coarseSteering = coarseSteering;
    p.collisionQueryRange = radius * kQueryRangeRadii;
    p.pathOptimizationRange = radius * kPathOptimizationRadii;
    p.separationWeight = kSeparationWeight;
    return p;
}

void NavAgent::pushParameters(NavBackend& backend, int avoidanceQuality, bool coarseSteering) {
    const NavAgentParams want = wantedParams(avoidanceQuality, coarseSteering);
    // The rest follows from these.
    if (want.maxSpeed == params_.maxSpeed && want.maxAcceleration == params_.maxAcceleration &&
        want.radius == params_.radius && want.height == params_.height &&
        want.avoidanceQuality == params_.avoidanceQuality && want.coarseSteering == params_.coarseSteering)
        return;
    // Saved before params_ is replaced, so the halt below happens once, on the change from moving
    // to stopped.
    const float wasSpeed = params_.maxSpeed;
    params_ = want;
    backend.updateAgent(crowdIndex_, params_);
    // A stopped agent (an attack, a freeze) stands at once instead of coasting to a halt.
    if (want.maxSpeed == 0 && wasSpeed > 0) backend.haltAgent(crowdIndex_);
}

void NavAgent::afterCrowdStep(NavBackend& backend, float dt) {
    const NavAgentState state = backend.agentState(crowdIndex_);
    // The way left is never shorter than the straight line to the target, so an agent that far
    // away has not arrived and its corners need not be summed.
    const float arriveWithin = std::max(stoppingDistance, kArriveDistance);
    if (hasPath() && state.targetValid && glm::distance(state.position, targetOnMesh_) <= arriveWithin &&
        remainingDistance() <= arriveWithin) {
        backend.resetMoveTarget(crowdIndex_);
        // pathRequested_ stays true, which lets setDestination recognise the same point; hasPath
        // turns false through this flag.
        arrived_ = true;
    }
    const Vec3 p = state.position + Vec3(0, baseOffset, 0);
    // Skips the transform write while the crowd position is unchanged. The comparison is with the
    // last written value, not with the transform.
    if (p != written_) {
        transform().setPosition(p);
        written_ = p;
    }
    if (updateRotation) turnToward(state.velocity, dt);
}

// Turns about the vertical axis only, by at most angularSpeed * dt. At 120 degrees per second and
// dt 0.1 that is 12 degrees, so a 90 degree turn advances by 12 / 90 of the way. Near standstill
// the heading is kept, as the velocity gives no reliable direction.
void NavAgent::turnToward(const Vec3& v, float dt) {
    const Vec3 flat(v.x, 0, v.z);
    if (glm::length(flat) < kMinTurnSpeed) return;
    const Quat current = transform().rotation();
    const Quat wanted = lookRotation(flat);
    // A quaternion and its negative are the same rotation, hence the abs; the min keeps rounding
    // above 1 from making acos return NaN.
    const float angle = 2 * std::acos(std::min(1.0f, std::abs(glm::dot(current, wanted))));
    const float maxStep = glm::radians(std::max(0.0f, angularSpeed)) * dt;
    // Also keeps the division below away from zero.
    if (angle < 1e-4f) return;
    transform().setRotation(glm::slerp(current, wanted, std::min(1.0f, maxStep / angle)));
}

WG_REGISTER(NavAgent) {
    type.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("baseOffset", &NavAgent::baseOffset)
        .field("isStopped", &NavAgent::isStopped)
        .field("updateRotation", &NavAgent::updateRotation)
        .method("setDestination", &NavAgent::setDestination)
        .method("resetPath", &NavAgent::resetPath)
        .method("warp", &NavAgent::warp);
}

}  // namespace wg
