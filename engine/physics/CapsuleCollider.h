// CapsuleCollider: a capsule of total `height` (end to end) and `radius` along one local axis
// (`direction` 0 = X, 1 = Y, 2 = Z) around `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace wg {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec4 shapeKey() const override { return Vec4(radius, height, static_cast<float>(direction), 0); }
    bool shapeIsItsKey() const override { return true; }
    Vec3 localHalfExtents() const override;

    // Builds a capsule shape along `axis` with world radius and total height.
    static std::unique_ptr<btCollisionShape> makeCapsule(float radius, float height, int axis);
};

}  // namespace wg
