/*
 * On a call to OverlapEnemy(), poisons the enemies whose colliders lie within kRadius of this
 * object.
 */
#include "game/enemies/OwerlapSphereEnemy.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"

void OwerlapSphereEnemy::OverlapEnemy() {
    auto& physics = scene().system<wg::PhysicsWorld>();
    for (wg::Collider* c : physics.overlapSphere(transform().position(), kRadius)) {
        // Tag and motor are both looked for on the collider's own object, so a child collider with
        // another tag does not count.
        if (!c->gameObject()->compareTag("Enemy")) continue;
        if (ZombieMotor* zm = c->gameObject()->getComponent<ZombieMotor>()) zm->Poisoned();
    }
}

WG_REGISTER(OwerlapSphereEnemy) { type.method("OverlapEnemy", &OwerlapSphereEnemy::OverlapEnemy); }
