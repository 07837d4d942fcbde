/*
 * Closed-form ray tests for shapes centred on their own origin, giving the distance to the entry
 * point and the outward normal there. rayCapsule solves the curved side itself and hands the two
 * round ends to raySphere. The hit is written only when the result is true.
 */
#include "engine/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace wg {
namespace {
constexpr float kParallel = 1e-8f;
}

bool raySphere(const Vec3& o, const Vec3& d, float r, float maxT, RayShapeHit& hit) {
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - r * r;
    if (c <= 0) return false;  // starts inside
    // With d of unit length the quadratic's leading factor is 1 and drops out. From (-5,0,0) along
    // +x with r = 1: b = -5, c = 24, disc = 1, so t = 4.
    const float disc = b * b - c;
    if (disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxT) return false;
    hit.t = t;
    hit.normal = glm::normalize(o + d * t);
    return true;
}

bool rayBox(const Vec3& o, const Vec3& d, const Vec3& h, float maxT, RayShapeHit& hit) {
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    // Each axis narrows the interval in which the ray is between both faces; the last axis to be
    // entered gives the face that was hit.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallel) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) tNear = t1, nearAxis = i;
        tFar = std::min(tFar, t2);
    }
    if (nearAxis < 0 || tNear > tFar || tNear < 0 || tNear > maxT) return false;  // tNear < 0: inside
    hit.t = tNear;
    hit.normal = Vec3(0);
    hit.normal[nearAxis] = d[nearAxis] > 0 ? -1.0f : 1.0f;
    return true;
}

bool rayCapsule(const Vec3& o, const Vec3& d, int axis, float r, float halfHeight, float maxT, RayShapeHit& hit) {
    // Inside: closer to the core segment than the radius.
    Vec3 nearest(0);
    nearest[axis] = std::clamp(o[axis], -halfHeight, halfHeight);
    if (glm::dot(o - nearest, o - nearest) <= r * r) return false;
    bool found = false;
    Vec3 op = o, dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    const float a = glm::dot(dp, dp);
    if (a > kParallel) {
        const float b = glm::dot(op, dp);
        const float c = glm::dot(op, op) - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            // dp lost its component along the axis, so it is not unit length and a must stay in
            // the formula.
            const float t = (-b - std::sqrt(disc)) / a;
            const float along = o[axis] + d[axis] * t;
            if (t >= 0 && t <= maxT && std::abs(along) <= halfHeight) {
                hit.t = t;
                hit.normal = glm::normalize(op + dp * t);
                found = true;
            }
        }
    }
    // A side hit caps the distance for the ends, so an end replaces it only when no farther away.
    for (float side : {-1.0f, 1.0f}) {
        Vec3 cap(0);
        cap[axis] = side * halfHeight;
        RayShapeHit capHit;
        if (raySphere(o - cap, d, r, found ? hit.t : maxT, capHit)) {
            hit = capHit;
            found = true;
        }
    }
    return found;
}

}  // namespace wg
