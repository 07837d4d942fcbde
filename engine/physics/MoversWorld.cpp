/*
 * Replaces three of Bullet's per-step walks over all collision objects with walks over the
 * non-static rigid bodies. Bounds and islands use a list sorted into world order, rebuilt on each
 * request, while saving kinematic poses needs no order. Island building numbers the simulated
 * bodies, lets contacts and constraints unite them, and then writes each one's island back.
 */
#include "engine/physics/MoversWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

namespace wg {

const std::vector<btCollisionObject*>& MoversWorld::moversInWorldOrder() {
    movers_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) movers_.push_back(m_nonStaticRigidBodies[i]);
    // Insertion order need not match the world's array, hence the sort. The returned list is a
    // shared member that the next call refills.
    std::sort(movers_.begin(), movers_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    return movers_;
}

void MoversWorld::updateAabbs() {
    // Forced updates must reach still objects too, so Bullet's full walk does them.
    if (m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
    for (btCollisionObject* o : moversInWorldOrder())
        if (o->isActive()) updateSingleAabb(o);
}

void MoversWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void MoversWorld::calculateSimulationIslands() {
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    const std::vector<btCollisionObject*>& movers = moversInWorldOrder();
    int index = 0;
    for (btCollisionObject* o : movers) {
        // Tags serve for now as union-find element numbers, dense from 0 and without the kinematic
        // bodies.
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(1);
    }
    islands.initUnionFind(index);
    islands.findUnions(getDispatcher(), this);
    // Must run while tags are still element numbers, so after initUnionFind and before the loop
    // below replaces them with islands.
    uniteConstrainedBodies();
    // Each simulated body's island, and where the island builder finds it in the world's array.
    index = 0;
    for (btCollisionObject* o : movers) {
        if (o->isStaticOrKinematicObject()) {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
            continue;
        }
        o->setIslandTag(islands.getUnionFind().find(index));
        // Bullet's island builder reads m_sz as the object's world index, so no union may follow.
        // With simulated bodies at world indices 1 and 3, elements 0 and 1 store 1 and 3; the same
        // order and the same skips as above keep `index` in step.
        islands.getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
    }
}

// Bodies held together by a predicted contact or an enabled constraint share an island.
void MoversWorld::uniteConstrainedBodies() {
    btUnionFind& unions = getSimulationIslandManager()->getUnionFind();
    // Static and kinematic bodies have no element of their own, and joining through them would
    // merge everything that rests on one platform.
    const auto bothSimulated = [](const btCollisionObject* a, const btCollisionObject* b) {
        return a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject();
    };
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btCollisionObject* a = m_predictiveManifolds[i]->getBody0();
        const btCollisionObject* b = m_predictiveManifolds[i]->getBody1();
        if (bothSimulated(a, b)) unions.unite(a->getIslandTag(), b->getIslandTag());
    }
    for (int i = 0; i < m_constraints.size(); ++i) {
        const btTypedConstraint* c = m_constraints[i];
        if (!c->isEnabled()) continue;
        const btRigidBody* a = &c->getRigidBodyA();
        const btRigidBody* b = &c->getRigidBodyB();
        if (bothSimulated(a, b)) unions.unite(a->getIslandTag(), b->getIslandTag());
    }
}

}  // namespace wg
