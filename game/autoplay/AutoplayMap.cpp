/*
 * Turns a level's waypoint objects into routes, then derives from them the trap spots and the
 * point to guard. The constructor does this once and in order: the routes and the portal position
 * must be read first, because both choices measure against them. Spots come from sampling the
 * routes, ranking the samples and thinning them out. Walking is separate: it asks the navigation
 * mesh afresh on each call and keeps nothing.
 */
#include "game/autoplay/AutoplayMap.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kSampleStep = 1.0f;   // metres between candidate spots along a route
constexpr float kSharedReach = 1.2f;  // a route this close runs over the same trap
constexpr float kSpotSpacing = 2.5f;  // traps a little apart, so each has its own ground
constexpr float kClearOfEnds = 6.0f;  // not on a door's threshold nor in the portal's mouth
constexpr float kGuardBeforePortal = 7.0f;

float flatDistance(const wg::Vec3& a, const wg::Vec3& b) { return glm::length(wg::Vec2(a.x - b.x, a.z - b.z)); }

// Ground distance to the nearest point of the leg. The clamp stops that point from sliding past
// either end, and a leg of zero length falls back to the distance to a.
float distanceToSegment(const wg::Vec3& p, const wg::Vec3& a, const wg::Vec3& b) {
    const wg::Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

std::vector<wg::Vec3> samples(const std::vector<wg::Vec3>& route) {
    std::vector<wg::Vec3> out;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const float len = flatDistance(route[i], route[i + 1]);
        // At least one sample per leg, however short. A 3.5 m leg gives n = 3, so points at 0, 1/3
        // and 2/3 of it; its end is left to the next leg, so corners are not doubled.
        const int n = std::max(1, static_cast<int>(len / kSampleStep));
        for (int k = 0; k < n; ++k) out.push_back(glm::mix(route[i], route[i + 1], static_cast<float>(k) / n));
    }
    if (!route.empty()) out.push_back(route.back());
    return out;
}

}  // namespace

AutoplayMap::AutoplayMap(wg::Scene& scene) {
    readRoutes(scene);
    if (routes_.empty()) return;
    chooseSpots();
    chooseGuardPoint();
}

void AutoplayMap::readRoutes(wg::Scene& scene) {
    wg::GameObject* paths = scene.find("Waves/Paths");
    if (!paths) return;
    for (wg::GameObject* route : paths->transform().children()) {
        std::vector<wg::Vec3> points;
        for (wg::GameObject* waypoint : route->transform().children())
            points.push_back(waypoint->transform().position());
        // A single waypoint makes no leg, and later code relies on each route having a front and a
        // distinct last entry.
        if (points.size() >= 2) routes_.push_back(std::move(points));
    }
    if (!routes_.empty()) portal_ = routes_.front().back();
    // The trigger's position wins over the first route's last waypoint, which serves only when
    // there is no trigger.
    if (wg::GameObject* trigger = scene.find("Waves/PortalTrigger")) portal_ = trigger->transform().position();
}

int AutoplayMap::routesNear(const wg::Vec3& p, float reach) const {
    int n = 0;
    for (const auto& route : routes_) {
        bool near = false;
        for (std::size_t i = 0; i + 1 < route.size() && !near; ++i)
            near = distanceToSegment(p, route[i], route[i + 1]) <= reach;
        n += near ? 1 : 0;
    }
    return n;
}

void AutoplayMap::chooseSpots() {
    struct Candidate {
        wg::Vec3 at;
        int shared;
        float toPortal;
    };
    std::vector<Candidate> candidates;
    for (const auto& route : routes_) {
        for (const wg::Vec3& p : samples(route)) {
            if (flatDistance(p, portal_) < kClearOfEnds || flatDistance(p, route.front()) < kClearOfEnds) continue;
            candidates.push_back({p, routesNear(p, kSharedReach), flatDistance(p, portal_)});
        }
    }
    // Stable, so full ties keep route order and the same level gives the same list.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.shared != b.shared ? a.shared > b.shared : a.toPortal < b.toPortal;
    });
    // Greedy from the best down: a candidate is dropped when a better one already holds the ground
    // within kSpotSpacing.
    for (const auto& c : candidates) {
        const bool crowded = std::any_of(spots_.begin(), spots_.end(),
                                         [&](const wg::Vec3& s) { return flatDistance(s, c.at) < kSpotSpacing; });
        if (!crowded) spots_.push_back(c.at);
    }
}

// Where the routes have all come together, a few metres before the portal: every enemy passes it.
void AutoplayMap::chooseGuardPoint() {
    const auto& route = routes_.front();
    float left = kGuardBeforePortal;
    guard_ = route.back();
    // Walks back from the portal end. With last legs of 4 m and 10 m, the first leaves 3 m to go,
    // so the guard stands 3/10 along the second. A route shorter than the distance leaves the
    // guard at its start.
    for (std::size_t i = route.size() - 1; i > 0; --i) {
        const float len = flatDistance(route[i], route[i - 1]);
        if (len >= left) {
            guard_ = glm::mix(route[i], route[i - 1], left / len);
            return;
        }
        left -= len;
        guard_ = route[i - 1];
    }
}

std::vector<wg::Vec3> AutoplayMap::walk(wg::Scene& scene, const wg::Vec3& from, const wg::Vec3& to) const {
    const auto& nav = scene.system<wg::NavMeshSystem>();
    const std::vector<wg::Vec3> corners = nav.pathCorners(from, to, {3, 4, 3});
    std::vector<wg::Vec3> out;
    for (const wg::Vec3& c : corners)
        if (flatDistance(c, from) > 0.3f) out.push_back(c);
    // Corners close to the start are dropped above, so a very short walk, or one with no path,
    // still yields its target.
    if (out.empty()) out.push_back(to);
    return out;
}
