// MoversWorld: Bullet's dynamics world, with the per-step walks that only concern bodies able to
// move going over those bodies alone. Bullet walks every collision object of the world for them,
// reading one cache line of each; here nearly all objects are still or kinematic colliders that
// sleep as static objects (a wave of enemies brings three each), so those walks cost a line per
// collider per step and found nothing to do.
//
// What makes the shortcut exact: every object that is not a rigid body added through addRigidBody
// is static and asleep, and Bullet wakes a static object only when forced, which the physics world
// never does. The rigid bodies (the simulated ones) are all in m_nonStaticRigidBodies.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace wg {

class MoversWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The bounds of the awake bodies; still colliders have theirs set when they are moved.
    void updateAabbs() override;

protected:
    // Kinematic rigid bodies remember their pose to derive a velocity from the next one.
    void saveKinematicState(btScalar timeStep) override;

private:
    std::vector<btCollisionObject*> awake_;
};

}  // namespace wg
