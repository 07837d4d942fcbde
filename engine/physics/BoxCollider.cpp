#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace wg {
namespace {
// Bullet keeps a collision margin inside the box; tiny boxes need a smaller one to keep their size.
constexpr float kMaxMargin = 0.04f;
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
    const Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    const float margin = std::min(kMaxMargin, std::min(half.x, std::min(half.y, half.z)) * 0.5f);
    shape->setMargin(margin);  // keeps the outer size
    return shape;
}

WG_REGISTER(BoxCollider) { type.base<Collider>().field("size", &BoxCollider::size); }

}  // namespace wg
