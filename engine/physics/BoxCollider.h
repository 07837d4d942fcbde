// BoxCollider: an oriented box of `size` around `center`, in the object's space and scale.
#pragma once

#include "engine/physics/Collider.h"

namespace wg {

class BoxCollider : public Collider {
public:
    Vec3 size{1};

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec4 shapeKey() const override { return Vec4(size, 0); }
    bool shapeIsItsKey() const override { return true; }
    Vec3 localHalfExtents() const override { return size * 0.5f; }
};

}  // namespace wg
