// ShapeCache: one Bullet shape for every primitive collider of the same kind, sizes and scale. A
// wave's enemies are copies of a few templates, so their boxes and capsules are a handful of
// shapes read from cache instead of one cold shape per collider each step (a bounding box is
// worked out from the shape whenever its collider moves). Shapes are never changed once made: a
// collider whose sizes change is given another one.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>

#include "engine/core/Math.h"

class btCollisionShape;

namespace wg {

class Collider;

class ShapeCache {
public:
    // The shape `collider` builds for `scale`: shared with the colliders already using one like it,
    // or made now. Colliders whose shape is more than its key (a mesh) always get their own.
    std::shared_ptr<btCollisionShape> shapeFor(const Collider& collider, const Vec3& scale);

private:
    struct Key {
        std::type_index kind;
        std::array<std::uint32_t, 7> bits;  // the key and scale as stored: -0 and +0 differ, as the shapes may
        bool operator<(const Key& other) const;
    };
    void dropUnused();

    std::map<Key, std::weak_ptr<btCollisionShape>> shapes_;
    std::size_t sweepAt_ = 64;  // entries when unused ones are next dropped
};

}  // namespace wg
