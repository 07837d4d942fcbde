/*
 * Ties a collider component to the physics world: enabling adds it, disabling removes it. Also
 * answers questions about its object and gives default bounds and triangles to the concrete
 * shapes.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace wg {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::onEnable() { scene().system<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
    // Without a world there is nothing to leave, so disabling an unregistered collider is
    // harmless.
    if (world_) world_->remove(*this);
}

int Collider::layer() const { return gameObject()->layer(); }
const std::string& Collider::tag() const { return gameObject()->tag(); }

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* rb = getComponent<Rigidbody>();
    // A disabled Rigidbody counts as none.
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

Vec3 Collider::worldCenter() const { return transform().transformPoint(center); }

void Collider::worldBounds(Vec3& min, Vec3& max) const {
    if (body_ && shape_) {
        btVector3 lo, hi;
        // Uses the body's transform, not the object's, so an object moved since the last sync
        // still reports its former bounds.
        shape_->getAabb(body_->getWorldTransform(), lo, hi);
        min = Vec3(lo.x(), lo.y(), lo.z());
        max = Vec3(hi.x(), hi.y(), hi.z());
        return;
    }
    // Before a body and shape exist the bounds shrink to a single point.
    min = max = worldCenter();
}

void Collider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    MeshCollider::appendBox(transform().localToWorld(), center, localHalfExtents(), vertices, indices);
}

WG_REGISTER(Collider) {
    type.field("center", &Collider::center)
        .field("isTrigger", &Collider::isTrigger)
        .field("walkable", &Collider::walkable);
}

}  // namespace wg
