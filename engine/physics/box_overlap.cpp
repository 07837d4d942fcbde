#include "engine/physics/box_overlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <cmath>

namespace wg {
namespace {

// Far beyond the GJK test's own tolerance: within it, GJK decides.
constexpr btScalar kSettled = 1e-3f;

}  // namespace

std::optional<bool> boxTouchesBounds(const btBoxShape& box, const btTransform& pose, const btVector3& otherMin,
                                     const btVector3& otherMax) {
    const btVector3 centre = (otherMin + otherMax) * btScalar(0.5);
    const btVector3 extent = (otherMax - otherMin) * btScalar(0.5);
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 local = (centre - pose.getOrigin()) * basis;  // into the box's frame
    // The surface GJK tests lies between the core and the outer box (core plus margin, rounded).
    const btVector3 outer = box.getHalfExtentsWithMargin();
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        // Half the other box's extent along this face's normal.
        const btScalar reach = std::fabs(basis[0][i]) * extent.x() + std::fabs(basis[1][i]) * extent.y() +
                               std::fabs(basis[2][i]) * extent.z();
        const btScalar offset = std::fabs(local[i]);
        if (offset - reach > outer[i] + kSettled) return false;
        if (offset + reach >= core[i] - kSettled) inside = false;
    }
    if (inside) return true;
    return std::nullopt;
}

}  // namespace wg
