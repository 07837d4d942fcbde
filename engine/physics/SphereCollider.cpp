#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/TypeBuilder.h"

namespace wg {

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // A zero radius is legal (a sensor that grows from nothing); Bullet needs a positive one.
    return std::make_unique<btSphereShape>(std::max(1e-4f, radius * std::max(s.x, std::max(s.y, s.z))));
}

WG_REGISTER(SphereCollider) { type.base<Collider>().field("radius", &SphereCollider::radius); }

}  // namespace wg
