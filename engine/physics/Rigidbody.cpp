/*
 * Holds the requests made of a simulated body until the physics world takes them up. Impulses and
 * velocities are only stored here, and enabling or disabling the component has the world rebuild
 * the bodies of the object's colliders. A scene without a physics world skips that rebuild.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace wg {

void Rigidbody::onEnable() { refreshColliders(); }
void Rigidbody::onDisable() { refreshColliders(); }

void Rigidbody::refreshColliders() {
    if (PhysicsWorld* world = scene().findSystem<PhysicsWorld>()) world->refreshObject(*gameObject());
}

Collider* Rigidbody::bodyCollider() const {
    for (Collider* c : gameObject()->getComponents<Collider>())
        if (c->isRegistered() && !c->isTrigger) return c;
    return nullptr;
}

// Impulses add up, whereas a second setVelocity() replaces the first.
void Rigidbody::addImpulse(const Vec3& impulse) { pendingImpulse_ += impulse; }

Vec3 Rigidbody::velocity() const {
    // A velocity just set reads back before it is applied; pending impulses are not included.
    if (hasPendingVelocity_) return pendingVelocity_;
    const Collider* c = bodyCollider();
    // The kind check also guards the cast to btRigidBody below. Without a dynamic body the answer
    // is zero.
    if (!c || !c->body_ || c->bodyKind_ != Collider::BodyKind::Dynamic) return Vec3(0);
    const btVector3 v = static_cast<const btRigidBody*>(c->body_.get())->getLinearVelocity();
    return Vec3(v.x(), v.y(), v.z());
}

void Rigidbody::setVelocity(const Vec3& v) {
    pendingVelocity_ = v;
    hasPendingVelocity_ = true;
}

WG_REGISTER(Rigidbody) {
    type.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .method("addImpulse", &Rigidbody::addImpulse);
}

}  // namespace wg
