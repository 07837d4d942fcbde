/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule, scaling the sizes to
 * world units first.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace wg {

std::unique_ptr<btCollisionShape> CapsuleCollider::makeCapsule(float radius, float height, int axis) {
    const float r = std::max(1e-4f, radius);
    // Bullet's capsule height runs between the cap centres, so both caps come off: radius 0.5 and
    // height 2 leave a cylinder of 1.
    const float cylinder = std::max(0.0f, height - 2 * r);  // a short capsule degenerates to a sphere
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const Vec3 s = glm::abs(scale);
    const float along = s[axis];
    // A capsule's cross-section must stay round, so under uneven scale the larger of the two cross
    // axes wins: scale (1, 2, 3) along Y widens the radius by 3.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return makeCapsule(radius * across, height * along, axis);
}

Vec3 CapsuleCollider::localHalfExtents() const {
    Vec3 half(radius);
    half[std::clamp(direction, 0, 2)] = std::max(radius, height * 0.5f);
    return half;
}

WG_REGISTER(CapsuleCollider) {
    type.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace wg
