#include "engine/nav/NavMeshSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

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

// Velocity-sampling settings per quality level 1..3 (divisions, rings, depth): each level roughly
// doubles the samples and the cost per agent.
struct AvoidanceLevel {
    unsigned char divs, rings, depth;
};
constexpr AvoidanceLevel kAvoidanceLevels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}};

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

void NavMeshSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavMeshSystem::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavMeshSystem::NavMeshSystem() = default;

NavMeshSystem::~NavMeshSystem() {
    for (NavAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->system_ = nullptr;
    }
}

const dtQueryFilter& NavMeshSystem::filter() const { return *crowd_->getFilter(0); }

int NavMeshSystem::polygonCount() const {
    if (!mesh_) return 0;
    const dtNavMesh& m = *mesh_;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

void NavMeshSystem::readSettings(Scene& scene) {
    settings_ = NavBuildSettings{};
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
}

void NavMeshSystem::collectGeometry(Scene& scene, NavMeshBuilder& builder) const {
    std::vector<Vec3> verts;
    std::vector<int> indices;
    for (GameObject* o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (Collider* c : o->getComponents<Collider>()) {
            if (!isStaticGeometry(*c)) continue;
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
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;  // the crowd goes with the old mesh
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    readSettings(scene);
    NavMeshBuilder builder;
    collectGeometry(scene, builder);
    if (builder.empty()) return false;  // a scene without walkable ground has no navigation
    std::string error;
    mesh_ = builder.build(settings_, error);
    if (!mesh_) {
        Log::error("navmesh of scene '" + scene.name + "': " + error);
        return false;
    }
    query_.reset(dtAllocNavMeshQuery());
    if (dtStatusFailed(query_->init(mesh_.get(), kMaxQueryNodes)) || !createCrowd()) {
        Log::error("navmesh of scene '" + scene.name + "': query or crowd setup failed");
        release();
        return false;
    }
    lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    for (NavAgent* a : agents_) a->join();
    return true;
}

bool NavMeshSystem::createCrowd() {
    crowd_.reset(dtAllocCrowd());
    if (!crowd_->init(maxAgents_, std::max(0.5f, settings_.agentRadius * 2), mesh_.get())) return false;
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    for (int i = 0; i < 3; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = kAvoidanceLevels[i].divs;
        params.adaptiveRings = kAvoidanceLevels[i].rings;
        params.adaptiveDepth = kAvoidanceLevels[i].depth;
        crowd_->setObstacleAvoidanceParams(i, &params);
    }
    return true;
}

void NavMeshSystem::release() {
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

bool NavMeshSystem::nearestPoint(const Vec3& p, const Vec3& halfExtents, Vec3& out) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float pt[3];
    const float center[3] = {p.x, p.y, p.z}, ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (dtStatusFailed(query_->findNearestPoly(center, ext, &filter(), &ref, pt)) || !ref) return false;
    out = Vec3(pt[0], pt[1], pt[2]);
    return true;
}

bool NavMeshSystem::reachable(const Vec3& from, const Vec3& to, const Vec3& halfExtents) const {
    if (!query_) return false;
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef start = 0, end = 0;
    float sa[3], sb[3];
    if (dtStatusFailed(query_->findNearestPoly(a, ext, &filter(), &start, sa)) || !start) return false;
    if (dtStatusFailed(query_->findNearestPoly(b, ext, &filter(), &end, sb)) || !end) return false;
    constexpr int kMaxPolys = 1024;
    std::vector<dtPolyRef> path(kMaxPolys);
    int count = 0;
    const dtStatus status = query_->findPath(start, end, sa, sb, &filter(), path.data(), &count, kMaxPolys);
    return dtStatusSucceed(status) && !(status & DT_PARTIAL_RESULT) && count > 0 && path[count - 1] == end;
}

void NavMeshSystem::addAgent(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    if (crowd_) agent.join();
}

void NavMeshSystem::removeAgent(NavAgent& agent) {
    agent.leave();
    std::erase(agents_, &agent);
}

void NavMeshSystem::animate(Scene&, float dt) {
    if (!crowd_ || dt <= 0) return;
    for (NavAgent* a : agents_)
        if (a->crowdIndex_ >= 0) a->pushParameters();
    crowd_->update(dt, nullptr);
    for (NavAgent* a : agents_)
        if (a->crowdIndex_ >= 0) a->afterCrowdStep(dt);
}

}  // namespace wg
