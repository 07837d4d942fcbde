// ProxyWindow: the poses a moved box or capsule can take without its broadphase box needing an
// update, kept beside the collider list so the step can tell without reading the shape, the part
// of the collision object that points to it and the proxy (three cache lines per collider, a fifth
// of a walking horde's physics misses). It says "holds" only where the exact test in
// PhysicsWorld::placeProxy would keep the box, so what the broadphase holds, and every pair, stays
// the same.
#pragma once

#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace wg {

class ProxyWindow {
public:
    // For `shape`'s proxy box [boxMin, boxMax], which placeProxy keeps while the shape's bounds
    // (widened by the contact threshold) stay inside it and its spare room on each axis stays
    // within `looseLimit`. Shapes other than boxes and capsules get a window that never holds.
    static ProxyWindow of(const btCollisionShape& shape, const btVector3& boxMin, const btVector3& boxMax,
                          const btVector3& looseLimit, btScalar threshold);

    // Whether the shape at `pose` leaves its proxy box as it is.
    bool holds(const btTransform& pose) const;

private:
    // Rounding between these bounds and Bullet's own sums stays far below this.
    static constexpr btScalar kMargin = btScalar(1e-4);

    btVector3 boxMin_{0, 0, 0}, boxMax_{0, 0, 0};
    btVector3 looseLimit_{0, 0, 0};
    btVector3 halfExtents_{0, 0, 0};  // the shape's bounds about its origin, unrotated
    btScalar threshold_ = 0;
    bool known_ = false;
};

}  // namespace wg
