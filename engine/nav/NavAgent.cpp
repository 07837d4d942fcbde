#include "engine/nav/NavAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

constexpr float kArriveDistance = 0.05f;
constexpr float kSameTarget = 0.01f;
constexpr float kMinTurnSpeed = 0.1f;
// Neighbours and walls are looked for within this many radii: DetourCrowd's usual 8 makes every
// agent of a dense wave examine dozens of others; 4 still sees whoever it could reach this second.
constexpr float kQueryRangeRadii = 4;
constexpr float kPathOptimizationRadii = 30;
constexpr float kSeparationWeight = 2;
const Vec3 kTargetSearch{2, 4, 2};

Vec3 fromDt(const float* v) { return Vec3(v[0], v[1], v[2]); }

}  // namespace

void NavAgent::onEnable() {
    system_ = &scene().system<NavMeshSystem>();
    system_->addAgent(*this);
}

void NavAgent::onDisable() {
    if (system_) system_->removeAgent(*this);
}

void NavAgent::join() {
    dtCrowd* crowd = system_ ? system_->crowd() : nullptr;
    if (!crowd || crowdIndex_ >= 0) return;
    const Vec3 feet = transform().position() - Vec3(0, baseOffset, 0);
    Vec3 snapped;
    if (!system_->nearestPoint(feet, Vec3(kSnapHorizontal, kSnapVertical, kSnapHorizontal), snapped)) return;
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof(params));
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    params.maxSpeed = isStopped ? 0 : std::max(0.0f, speed);
    params.collisionQueryRange = radius * kQueryRangeRadii;
    params.pathOptimizationRange = radius * kPathOptimizationRadii;
    params.separationWeight = kSeparationWeight;
    const int quality = system_->avoidanceQuality();
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                         (quality > 0 ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    params.obstacleAvoidanceType = static_cast<unsigned char>(quality > 0 ? quality - 1 : 0);
    const int index = crowd->addAgent(&snapped.x, &params);
    if (index < 0) {
        Log::warning("NavAgent on '" + gameObject()->path() + "': the crowd is full (NavMeshSettings.maxAgents)");
        return;
    }
    crowdIndex_ = index;
    appliedSpeed_ = params.maxSpeed;
    appliedAccel_ = acceleration;
    appliedRadius_ = radius;
    appliedHeight_ = height;
    written_ = snapped + Vec3(0, baseOffset, 0);
    transform().setPosition(written_);
    pathRequested_ = false;
    arrived_ = false;
    if (hasDestination_) requestPath();
}

void NavAgent::leave() {
    if (crowdIndex_ >= 0 && system_ && system_->crowd()) system_->crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    pathRequested_ = false;
}

bool NavAgent::requestPath() {
    dtNavMeshQuery* query = system_->query();
    dtPolyRef ref = 0;
    float pt[3];
    const float* ext = &kTargetSearch.x;
    if (dtStatusFailed(query->findNearestPoly(&destination_.x, ext, &system_->filter(), &ref, pt)) || !ref) {
        pathRequested_ = false;
        return false;
    }
    if (!system_->crowd()->requestMoveTarget(crowdIndex_, ref, pt)) return pathRequested_ = false;
    requested_ = destination_;
    targetOnMesh_ = fromDt(pt);
    pathRequested_ = true;
    arrived_ = false;
    return true;
}

bool NavAgent::setDestination(const Vec3& target) {
    destination_ = target;
    hasDestination_ = true;
    if (crowdIndex_ < 0) return false;
    if (pathRequested_ && glm::distance(target, requested_) < kSameTarget) return true;
    return requestPath();
}

bool NavAgent::hasPath() const { return pathRequested_ && !arrived_; }

void NavAgent::resetPath() {
    hasDestination_ = false;
    pathRequested_ = false;
    arrived_ = false;
    if (crowdIndex_ >= 0) system_->crowd()->resetMoveTarget(crowdIndex_);
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_ || crowdIndex_ < 0 || !pathRequested_) return 0;
    const dtCrowdAgent* ag = system_->crowd()->getAgent(crowdIndex_);
    const Vec3 pos = fromDt(ag->npos);
    if (arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return glm::distance(pos, targetOnMesh_);
    float d = 0;
    Vec3 prev = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 corner = fromDt(&ag->cornerVerts[i * 3]);
        d += glm::distance(prev, corner);
        prev = corner;
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::distance(prev, targetOnMesh_);
    return d;
}

bool NavAgent::warp(const Vec3& position) {
    if (!system_ || !system_->crowd()) return false;
    leave();
    transform().setPosition(position);
    join();
    return isOnNavMesh();
}

Vec3 NavAgent::velocity() const {
    if (crowdIndex_ < 0) return Vec3(0);
    return fromDt(system_->crowd()->getAgent(crowdIndex_)->vel);
}

void NavAgent::pushParameters() {
    const float wantSpeed = isStopped ? 0 : std::max(0.0f, speed);
    if (wantSpeed == appliedSpeed_ && acceleration == appliedAccel_ && radius == appliedRadius_ &&
        height == appliedHeight_)
        return;
    dtCrowd* crowd = system_->crowd();
    dtCrowdAgentParams params = crowd->getAgent(crowdIndex_)->params;
    params.maxSpeed = wantSpeed;
    params.maxAcceleration = std::max(0.0f, acceleration);
    params.radius = radius;
    params.height = height;
    params.collisionQueryRange = radius * kQueryRangeRadii;
    params.pathOptimizationRange = radius * kPathOptimizationRadii;
    crowd->updateAgentParameters(crowdIndex_, &params);
    if (wantSpeed == 0 && appliedSpeed_ > 0) {
        // A stopped agent (an attack, a freeze) stands at once instead of coasting to a halt.
        dtCrowdAgent* ag = crowd->getEditableAgent(crowdIndex_);
        std::fill(ag->vel, ag->vel + 3, 0.0f);
        std::fill(ag->nvel, ag->nvel + 3, 0.0f);
        std::fill(ag->dvel, ag->dvel + 3, 0.0f);
    }
    appliedSpeed_ = wantSpeed;
    appliedAccel_ = acceleration;
    appliedRadius_ = radius;
    appliedHeight_ = height;
}

void NavAgent::afterCrowdStep(float dt) {
    const dtCrowdAgent* ag = system_->crowd()->getAgent(crowdIndex_);
    // The way left is never shorter than the straight line to the target, so an agent that far
    // away has not arrived and its corners need not be summed.
    const float arriveWithin = std::max(stoppingDistance, kArriveDistance);
    if (hasPath() && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        glm::distance(fromDt(ag->npos), targetOnMesh_) <= arriveWithin && remainingDistance() <= arriveWithin) {
        system_->crowd()->resetMoveTarget(crowdIndex_);
        arrived_ = true;
    }
    const Vec3 p = fromDt(ag->npos) + Vec3(0, baseOffset, 0);
    if (p != written_) {
        transform().setPosition(p);
        written_ = p;
    }
    if (updateRotation) turnToward(fromDt(ag->vel), dt);
}

void NavAgent::turnToward(const Vec3& v, float dt) {
    const Vec3 flat(v.x, 0, v.z);
    if (glm::length(flat) < kMinTurnSpeed) return;
    const Quat current = transform().rotation();
    const Quat wanted = lookRotation(flat);
    const float angle = 2 * std::acos(std::min(1.0f, std::abs(glm::dot(current, wanted))));
    const float maxStep = glm::radians(std::max(0.0f, angularSpeed)) * dt;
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
