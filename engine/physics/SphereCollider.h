// SphereCollider: a sphere of `radius` around `center`; the object's largest scale axis scales it.
#pragma once

#include "engine/physics/Collider.h"

namespace wg {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec4 shapeKey() const override { return Vec4(radius, 0, 0, 0); }
    bool shapeIsItsKey() const override { return true; }
    Vec3 localHalfExtents() const override { return Vec3(radius); }
};

}  // namespace wg
