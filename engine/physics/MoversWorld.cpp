#include "engine/physics/MoversWorld.h"

#include <algorithm>

namespace wg {

void MoversWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
    // In the world's own order, as Bullet's walk would: the order boxes move in shapes the
    // broadphase tree, and from it the order pairs and contacts are met.
    awake_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->isActive()) awake_.push_back(m_nonStaticRigidBodies[i]);
    std::sort(awake_.begin(), awake_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    for (btCollisionObject* o : awake_) updateSingleAabb(o);
}

void MoversWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace wg
