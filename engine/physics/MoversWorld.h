// MoversWorld: Bullet's dynamics world, with the per-step walks that only concern bodies able to
// move going over those bodies alone. Bullet walks every collision object of the world for them,
// reading (and for the islands writing) a cache line of each; here nearly all objects are still or
// kinematic colliders that sleep as static objects (a wave of enemies brings three each), so those
// walks cost a line per collider per step and found nothing to do.
//
// What makes the shortcuts exact:
// - every object that is not a rigid body added through addRigidBody is static and asleep, and
//   Bullet wakes a static object only when forced, which the physics world never does; the rigid
//   bodies are all in m_nonStaticRigidBodies;
// - the island walks give static objects the same values every step (no island, no solver body,
//   a full step's hit fraction) and nothing else writes those on a static object, so static
//   objects keep what they were made with: the same but for a companion of -1 instead of -2,
//   which the solver reads only as "below zero";
// - the movers are visited in the world's own order, which numbers the islands and orders the
//   bounding-box updates (and from them the broadphase tree) as Bullet's walks would.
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
    // Which simulated bodies touch (through contacts, predicted contacts and constraints), as islands.
    void calculateSimulationIslands() override;

private:
    const std::vector<btCollisionObject*>& moversInWorldOrder();
    void uniteConstrainedBodies();

    std::vector<btCollisionObject*> movers_;
};

}  // namespace wg
