#include "engine/physics/ShapeCache.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/physics/Collider.h"

namespace wg {
namespace {

std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

}  // namespace

bool ShapeCache::Key::operator<(const Key& other) const {
    return std::tie(kind, bits) < std::tie(other.kind, other.bits);
}

std::shared_ptr<btCollisionShape> ShapeCache::shapeFor(const Collider& collider, const Vec3& scale) {
    if (!collider.shapeIsItsKey()) return collider.makeShape(scale);
    const Vec4 k = collider.shapeKey();
    const Key key{
        typeid(collider),
        {bitsOf(k.x), bitsOf(k.y), bitsOf(k.z), bitsOf(k.w), bitsOf(scale.x), bitsOf(scale.y), bitsOf(scale.z)}};
    std::weak_ptr<btCollisionShape>& slot = shapes_[key];
    if (std::shared_ptr<btCollisionShape> shape = slot.lock()) return shape;
    std::shared_ptr<btCollisionShape> shape = collider.makeShape(scale);
    slot = shape;
    if (shapes_.size() >= sweepAt_) dropUnused();
    return shape;
}

// Entries of shapes no collider uses any more (a kind of enemy gone, a sensor that grew through
// many sizes) are dropped now and then, so the map stays the size of what is in use.
void ShapeCache::dropUnused() {
    std::erase_if(shapes_, [](const auto& entry) { return entry.second.expired(); });
    sweepAt_ = std::max<std::size_t>(64, shapes_.size() * 2);
}

}  // namespace wg
