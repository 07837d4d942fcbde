// Exact ray tests against the primitive shapes, in the shape's own space. A ray that starts
// inside a shape does not hit it. `dir` is unit length; hits beyond `maxT` are ignored.
#pragma once

#include "engine/core/Math.h"

namespace wg {

struct RayShapeHit {
    float t = 0;
    Vec3 normal{0};
};

bool raySphere(const Vec3& origin, const Vec3& dir, float radius, float maxT, RayShapeHit& hit);
bool rayBox(const Vec3& origin, const Vec3& dir, const Vec3& half, float maxT, RayShapeHit& hit);
// Capsule along `axis` (0..2) with the given radius and half height of its straight part.
bool rayCapsule(const Vec3& origin, const Vec3& dir, int axis, float radius, float halfHeight, float maxT,
                RayShapeHit& hit);

}  // namespace wg
