// AutoplayMap: what the bot knows of a level by looking at it — the enemy routes laid out on the
// ground (the waypoints under "Waves/Paths"), the portal and the doors, and a way around the walls
// (the walkable ground, as a player who knows the map does). From the routes it picks the trap spots
// where most routes run side by side, and the place to guard where they meet before the portal.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace wg {
class Scene;
}

class AutoplayMap {
public:
    // Reads the level; `empty()` when it has no routes.
    explicit AutoplayMap(wg::Scene& scene);

    bool empty() const { return routes_.empty(); }
    const std::vector<std::vector<wg::Vec3>>& routes() const { return routes_; }
    wg::Vec3 portal() const { return portal_; }
    wg::Vec3 guardPoint() const { return guard_; }
    // Spots on the routes for traps, best first: shared by the most routes, then nearest the portal.
    const std::vector<wg::Vec3>& trapSpots() const { return spots_; }
    // Corners of a walk from `from` to `to` around the walls (at least `to` itself).
    std::vector<wg::Vec3> walk(wg::Scene& scene, const wg::Vec3& from, const wg::Vec3& to) const;
    // How many routes pass within `reach` of a ground point.
    int routesNear(const wg::Vec3& p, float reach) const;

private:
    void readRoutes(wg::Scene& scene);
    void chooseSpots();
    void chooseGuardPoint();

    std::vector<std::vector<wg::Vec3>> routes_;
    wg::Vec3 portal_{0};
    std::vector<wg::Vec3> spots_;
    wg::Vec3 guard_{0};
};
