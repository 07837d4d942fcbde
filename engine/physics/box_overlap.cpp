#include "engine/physics/box_overlap.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace wg {
namespace {

// Far beyond the GJK test's own tolerance: within it, GJK decides.
constexpr btScalar kSettled = 1e-3f;

// Settled from the cores' distance: touching at most the margins' sum away, apart beyond it.
std::optional<bool> byDistance(btScalar distance, btScalar margins) {
    if (distance < margins - kSettled) return true;
    if (distance > margins + kSettled) return false;
    return std::nullopt;
}

// The largest gap between two boxes' cores along any of their fifteen separating axes, which is
// never more than their distance and is negative by the depth of the least overlap when they meet.
btScalar coresGap(const btBoxShape& a, const btTransform& pa, const btBoxShape& b, const btTransform& pb) {
    const btVector3& ea = a.getHalfExtentsWithoutMargin();
    const btVector3& eb = b.getHalfExtentsWithoutMargin();
    const btMatrix3x3& ra = pa.getBasis();
    const btMatrix3x3& rb = pb.getBasis();
    const btVector3 between = pb.getOrigin() - pa.getOrigin();
    const btVector3 axesA[3] = {ra.getColumn(0), ra.getColumn(1), ra.getColumn(2)};
    const btVector3 axesB[3] = {rb.getColumn(0), rb.getColumn(1), rb.getColumn(2)};
    btScalar widest = -BT_LARGE_FLOAT;
    const auto gapAlong = [&](const btVector3& axis) {
        const btScalar reach = [&] {
            btScalar r = 0;
            for (int i = 0; i < 3; ++i)
                r += ea[i] * std::fabs(axesA[i].dot(axis)) + eb[i] * std::fabs(axesB[i].dot(axis));
            return r;
        }();
        widest = std::max(widest, std::fabs(between.dot(axis)) - reach);
    };
    for (const btVector3& axis : axesA) gapAlong(axis);
    for (const btVector3& axis : axesB) gapAlong(axis);
    for (const btVector3& u : axesA)
        for (const btVector3& v : axesB) {
            const btVector3 edge = u.cross(v);
            const btScalar length = edge.length();
            if (length > btScalar(1e-4)) gapAlong(edge / length);  // parallel edges: a face axis covers them
        }
    return widest;
}

// Squared distance from a point in the box's frame to the box's core.
btScalar squaredToCore(const btVector3& p, const btVector3& core) {
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar beyond = std::fabs(p[i]) - core[i];
        if (beyond > 0) sum += beyond * beyond;
    }
    return sum;
}

// Distance from a segment to the box's core, both in the box's frame. The squared distance along the
// segment is convex, so a golden-section search finds its least value; 40 steps shrink the segment
// a hundred-millionfold, far inside the millimetre the answer needs.
btScalar segmentToCore(const btVector3& p0, const btVector3& p1, const btVector3& core) {
    const btVector3 span = p1 - p0;
    const auto at = [&](btScalar t) { return squaredToCore(p0 + span * t, core); };
    if (span.length2() < btScalar(1e-12)) return std::sqrt(at(0));
    constexpr btScalar kGolden = btScalar(0.6180339887);
    btScalar lo = 0, hi = 1;
    btScalar x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    btScalar f1 = at(x1), f2 = at(x2);
    for (int step = 0; step < 40; ++step) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = at(x2);
        }
    }
    return std::sqrt(std::min({f1, f2, at(0), at(1)}));
}

std::optional<bool> segmentTouchesBox(const btVector3& p0, const btVector3& p1, btScalar margin, const btBoxShape& box,
                                      const btTransform& boxPose) {
    const btTransform toBox = boxPose.inverse();
    const btScalar distance = segmentToCore(toBox(p0), toBox(p1), box.getHalfExtentsWithoutMargin());
    return byDistance(distance, margin + box.getMargin());
}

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

std::optional<bool> shapeTouchesBox(const btConvexShape& shape, const btTransform& pose, const btBoxShape& box,
                                    const btTransform& boxPose) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& other = static_cast<const btBoxShape&>(shape);
            const btScalar gap = coresGap(other, pose, box, boxPose);
            // Meeting cores are no distance apart; a gap along one axis is at most their distance, so
            // only its being beyond the margins settles anything the other way.
            if (gap < -kSettled) return true;
            if (gap > other.getMargin() + box.getMargin() + kSettled) return false;
            return std::nullopt;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 end(0, 0, 0);
            end[capsule.getUpAxis()] = capsule.getHalfHeight();
            return segmentTouchesBox(pose(end), pose(-end), capsule.getMargin(), box, boxPose);
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return segmentTouchesBox(pose.getOrigin(), pose.getOrigin(), shape.getMargin(), box, boxPose);
        default:
            return std::nullopt;
    }
}

}  // namespace wg
