/*
 * Decides from a pose alone whether a moved box or capsule may keep its broadphase box. of()
 * stores that box, the slack limit and the shape's unrotated half-extents; holds() turns the
 * extents by the pose and checks both fit and slack. A window left unknown answers false for every
 * pose.
 */
#include "engine/physics/ProxyWindow.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cmath>

namespace wg {

ProxyWindow ProxyWindow::of(const btCollisionShape& shape, const btVector3& boxMin, const btVector3& boxMax,
                            const btVector3& looseLimit, btScalar threshold) {
    ProxyWindow w;
    // A box's and a capsule's bounds at any turn are their unrotated half-extents through the
    // absolute rotation, which holds() can work out from the pose alone.
    const int type = shape.getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) return w;
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    // Twice the centre of the bounds. holds() takes the pose's origin as their middle, so a shape
    // off its origin gets no window.
    const btVector3 offCentre = lo + hi;
    if (std::abs(offCentre.x()) > kMargin || std::abs(offCentre.y()) > kMargin || std::abs(offCentre.z()) > kMargin)
        return w;
    w.boxMin_ = boxMin;
    w.boxMax_ = boxMax;
    w.looseLimit_ = looseLimit;
    w.halfExtents_ = (hi - lo) * btScalar(0.5);
    w.threshold_ = threshold;
    w.known_ = true;
    return w;
}

bool ProxyWindow::holds(const btTransform& pose) const {
    if (!known_) return false;
    const btMatrix3x3& b = pose.getBasis();
    const btVector3 extent(halfExtents_.dot(b[0].absolute()), halfExtents_.dot(b[1].absolute()),
                           halfExtents_.dot(b[2].absolute()));
    const btVector3 reach = extent + btVector3(threshold_, threshold_, threshold_);
    // Both margins lean towards false: wide tightens the fit, narrow makes the room look larger.
    // With extent 0.5, threshold 0.02 and a box from -0.7 to 0.7, room is 1.4 - 2 * 0.5199 =
    // 0.3602.
    const btVector3 wide = reach + btVector3(kMargin, kMargin, kMargin);
    const btVector3 narrow = reach - btVector3(kMargin, kMargin, kMargin);
    const btVector3& o = pose.getOrigin();
    const btVector3 room = (boxMax_ - boxMin_) - narrow * btScalar(2);
    for (int k = 0; k < 3; ++k) {
        if (o[k] - wide[k] < boxMin_[k] || o[k] + wide[k] > boxMax_[k]) return false;
        if (room[k] > looseLimit_[k]) return false;
    }
    return true;
}

}  // namespace wg
