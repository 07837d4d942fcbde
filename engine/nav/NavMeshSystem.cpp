/*
 * Turns the scene's static colliders into a navmesh and moves its agents as one crowd. A build
 * drops the old mesh, reads the settings, gathers triangles for the backend and then lets the
 * registered agents join. Each animate pushes the joined agents' parameters, steps the crowd once
 * and lets those agents take their results. An agent's crowdIndex_ ties the two sides together: -1
 * means outside the crowd, and it must be cleared whenever the crowd goes, because the index means
 * nothing to the next one.
 */
#include "engine/nav/NavMeshSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

constexpr int kMaxQueryNodes = 2048;
// Also bounds what counts as reachable: a path cut off at this many polygons does not end in the
// goal's polygon, so it is not complete.
constexpr int kMaxReachPolys = 1024;
constexpr int kMaxWalkPolys = 256;
constexpr int kMaxWalkCorners = 32;

// Velocity-sampling settings per quality level 1..3 (divisions, rings, depth): each level roughly
// doubles the samples and the cost per agent.
constexpr NavAvoidanceLevel kAvoidanceLevels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}};
constexpr float kAvoidanceVelocityBias = 0.5f;
// How much nearer than NavMeshSettings.avoidanceRange (or steeringRange) a far walker must come
// to avoid (or follow its path closely) again.
constexpr float kSteeringHysteresis = 2.0f;

// Bodies and agents are looked for among the object's components, so one of them excludes all the
// object's colliders; a mover is recognised by casting the collider itself.
bool isStaticGeometry(const Collider& c) {
    if (!c.isRegistered() || c.isTrigger) return false;
    const GameObject& o = *c.gameObject();
    return !o.getComponent<Rigidbody>() && !o.getComponent<NavAgent>() && !dynamic_cast<const CharacterMover*>(&c);
}

// A settings value outside its range is used at the nearest valid value, and said so.
float checked(const NavMeshSettings& s, const char* field, float value, float lo, float hi) {
    const float used = std::clamp(value, lo, hi);
    if (used != value)
        Log::warning("NavMeshSettings on '" + s.gameObject()->path() + "': " + field + " " + formatNumber(value) +
                     " is outside " + formatNumber(lo) + ".." + formatNumber(hi) + "; using " + formatNumber(used));
    return used;
}

}  // namespace

NavMeshSystem::NavMeshSystem() : backend_(NavBackend::create()) {}

// Agents may outlive the system, so their pointer back to it and their crowd index are cleared
// here; otherwise they would be left with a dangling pointer.
NavMeshSystem::~NavMeshSystem() {
    for (NavAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->system_ = nullptr;
    }
}

void NavMeshSystem::readSettings(Scene& scene) {
    settings_ = NavBuildSettings{};
    neighbourRange_ = 0;
    avoidanceRange_ = 0;
    steeringRange_ = 0;
    const NavMeshSettings* s = scene.findObjectOfType<NavMeshSettings>();
    if (!s) return;
    settings_.agentRadius = checked(*s, "agentRadius", s->agentRadius, 0, 50);
    settings_.agentHeight = checked(*s, "agentHeight", s->agentHeight, 0.1f, 50);
    settings_.maxClimb = checked(*s, "maxClimb", s->maxClimb, 0, 50);
    settings_.maxSlope = checked(*s, "maxSlope", s->maxSlope, 0, 89);
    settings_.cellSize = checked(*s, "cellSize", s->cellSize, 0.05f, 5);
    settings_.cellHeight = checked(*s, "cellHeight", s->cellHeight, 0.05f, 5);
    avoidanceQuality_ =
        static_cast<int>(checked(*s, "avoidanceQuality", static_cast<float>(s->avoidanceQuality), 0, 3));
    maxAgents_ = static_cast<int>(checked(*s, "maxAgents", static_cast<float>(s->maxAgents), 1, 65535));
    neighbourRange_ = checked(*s, "neighbourRange", s->neighbourRange, 0, 50);
    avoidanceRange_ = checked(*s, "avoidanceRange", s->avoidanceRange, 0, 1000);
    steeringRange_ = checked(*s, "steeringRange", s->steeringRange, 0, 1000);
}

// Worked out once per animate, so that all agents are judged against the same viewer position.
// With both ranges at 0 the camera is not even looked up.
NavMeshSystem::SteeringByDistance NavMeshSystem::steeringByDistance(const Scene& scene) const {
    SteeringByDistance s;
    s.quality = avoidanceQuality_;
    if (avoidanceRange_ <= 0 && steeringRange_ <= 0) return s;
    const GameObject* camera = scene.findWithTag("MainCamera");
    if (!camera) return s;  // nobody looks: everyone steers alike
    s.viewer = camera->transform().position();
    // With quality 0 there is no avoidance to drop. Leaving the range off then also lets
    // qualityFor read an agent's quality 0 as "was far".
    if (avoidanceQuality_ > 0) s.avoidance = SteeringByDistance::Range::of(avoidanceRange_);
    s.coarse = SteeringByDistance::Range::of(steeringRange_);
    return s;
}

// Keeps squared distances so that no agent needs a square root. The inner bound stops at 0, since
// squaring a negative one would make it grow again.
NavMeshSystem::SteeringByDistance::Range NavMeshSystem::SteeringByDistance::Range::of(float range) {
    Range r;
    if (range <= 0) return r;
    r.on = true;
    r.farSq = range * range;
    const float back = std::max(0.0f, range - kSteeringHysteresis);
    r.nearSq = back * back;
    return r;
}

// Two thresholds stop an agent at the border from switching every frame. With range 30, farSq is
// 900 and nearSq is 28 * 28 = 784: an agent at distance 29 (841) stays near if it was near and far
// if it was far.
bool NavMeshSystem::SteeringByDistance::Range::beyond(float distanceSq, bool wasBeyond) const {
    if (!on) return false;
    return wasBeyond ? distanceSq >= nearSq : distanceSq > farSq;
}

// The agent's own parameters serve as the memory for the hysteresis: while the range is on, the
// level's quality is above 0, so a 0 there reads as beyond the range.
int NavMeshSystem::SteeringByDistance::qualityFor(const NavAgent& agent) const {
    if (!avoidance.on) return quality;
    const bool wasBeyond = agent.params_.avoidanceQuality == 0;
    return avoidance.beyond(glm::distance2(agent.written_, viewer), wasBeyond) ? 0 : quality;
}

bool NavMeshSystem::SteeringByDistance::coarseFor(const NavAgent& agent) const {
    return coarse.beyond(glm::distance2(agent.written_, viewer), agent.params_.coarseSteering);
}

NavCrowdSettings NavMeshSystem::crowdSettings() const {
    NavCrowdSettings c;
    c.maxAgents = maxAgents_;
    // Twice the build radius leaves room for agents larger than the one the mesh was made for, and
    // never less than 0.5: a radius of 0.5 gives 1.0, one of 0.1 still gives 0.5.
    c.maxAgentRadius = std::max(0.5f, settings_.agentRadius * 2);
    c.maxQueryNodes = kMaxQueryNodes;
    c.velocityBias = kAvoidanceVelocityBias;
    // The table must not have more entries than NavCrowdSettings::avoidance, as the copy does not
    // check the destination's size.
    std::copy(std::begin(kAvoidanceLevels), std::end(kAvoidanceLevels), c.avoidance.begin());
    c.neighbourRange = neighbourRange_;
    return c;
}

void NavMeshSystem::collectGeometry(Scene& scene, NavMeshBuilder& builder) const {
    std::vector<Vec3> verts;
    std::vector<int> indices;
    for (GameObject* o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (Collider* c : o->getComponents<Collider>()) {
            if (!isStaticGeometry(*c)) continue;
            // The buffers are shared by all colliders to reuse their memory. Without clearing
            // them, triangles of the previous collider would be added again, perhaps under the
            // wrong walkable flag.
            verts.clear();
            indices.clear();
            c->appendWorldTriangles(verts, indices);
            if (c->walkable)
                builder.addWalkable(verts, indices);
            else
                builder.addObstacle(verts, indices);
        }
    }
}

bool NavMeshSystem::build(Scene& scene) {
    const auto started = std::chrono::steady_clock::now();
    // Released before anything can fail, so a build that returns false leaves the scene without a
    // mesh and its agents at -1, not on an outdated mesh.
    release();  // the crowd goes with the old mesh
    readSettings(scene);
    NavMeshBuilder builder;
    collectGeometry(scene, builder);
    if (builder.empty()) return false;  // a scene without walkable ground has no navigation
    std::string error;
    if (!backend_->build(builder, settings_, crowdSettings(), error)) {
        Log::error("navmesh of scene '" + scene.name + "': " + error);
        return false;
    }
    lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Joining has to wait until the backend has a crowd. Agents that registered before the mesh
    // existed get in here too.
    for (NavAgent* a : agents_) a->join();
    return true;
}

// Agents stay in agents_, only their indices are dropped, which is how the next build can let them
// rejoin.
void NavMeshSystem::release() {
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    backend_->release();
}

bool NavMeshSystem::nearestPoint(const Vec3& p, const Vec3& halfExtents, Vec3& out) const {
    return backend_->nearestPoint(p, halfExtents, out);
}

// Asking for 0 corners ends the search after the polygon path, which is enough to tell whether it
// is complete.
bool NavMeshSystem::reachable(const Vec3& from, const Vec3& to, const Vec3& halfExtents) const {
    return backend_->findPath(from, to, halfExtents, kMaxReachPolys, 0).complete;
}

// Limited to 256 polygons and 32 corners, so a very long walk comes back as its first part only.
std::vector<Vec3> NavMeshSystem::pathCorners(const Vec3& from, const Vec3& to, const Vec3& halfExtents) const {
    return backend_->findPath(from, to, halfExtents, kMaxWalkPolys, kMaxWalkCorners).corners;
}

// Adding an agent twice keeps a single entry, so it is not updated twice a frame. Without a mesh
// the agent is only remembered, and build lets it join later.
void NavMeshSystem::addAgent(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    if (hasNavMesh()) agent.join();
}

void NavMeshSystem::removeAgent(NavAgent& agent) {
    agent.leave();
    std::erase(agents_, &agent);
}

// The order matters: parameters go in before the step so that it uses this frame's distances, and
// results are read after it. Agents at -1 are skipped, as they have no place in the crowd to
// update or read.
void NavMeshSystem::animate(Scene& scene, float dt) {
    if (!hasNavMesh() || dt <= 0) return;
    const SteeringByDistance steering = steeringByDistance(scene);
    for (NavAgent* a : agents_)
        if (a->crowdIndex_ >= 0) a->pushParameters(*backend_, steering.qualityFor(*a), steering.coarseFor(*a));
    backend_->step(dt);
    for (NavAgent* a : agents_)
        if (a->crowdIndex_ >= 0) a->afterCrowdStep(*backend_, dt);
}

}  // namespace wg
