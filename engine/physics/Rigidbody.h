// Rigidbody: makes the first non-trigger collider of its object a simulated body. Kinematic bodies
// follow their transform; dynamic ones fall under gravity, collide, and write their pose back to
// the transform after each fixed step. The kinematic flag and drag may change at any time (read at
// the next step); mass, gravity and rotation freezing are read when the body turns dynamic.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace wg {

class Collider;

class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;  // per second: velocity *= exp(-drag * dt)
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;

    void onEnable() override;
    void onDisable() override;

    // An instant change of momentum (mass × velocity), applied at the next fixed step. Ignored
    // while the body is kinematic at that step.
    void addImpulse(const Vec3& impulse);
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);

    // The collider simulated for this body, or null.
    Collider* bodyCollider() const;

private:
    friend class PhysicsWorld;
    Vec3 pendingImpulse_{0};
    Vec3 pendingVelocity_{0};
    bool hasPendingVelocity_ = false;
    void refreshColliders();
};

}  // namespace wg
